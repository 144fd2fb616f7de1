#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace Tovarin::LifetimeManagement {

class DelegateTreeBase;

// Anything the lifetime registry tracks. Reach it through virtual inheritance wherever a class can get
// it by two paths, so that every object has exactly one.
class ILifetime {
  public:
    virtual ~ILifetime() = default;
    // True from the end of the object's initialization until its disposal is announced.
    virtual bool IsLifetimeInitialized() const = 0;
    // Unique to this object for the whole run, unlike its address.
    std::uint64_t LifetimeSerial() const { return lifetimeSerial_; }

  protected:
    ILifetime() : lifetimeSerial_(NextSerial()) {}
    // A copy is a different object to the registry.
    ILifetime(const ILifetime&) : lifetimeSerial_(NextSerial()) {}
    ILifetime& operator=(const ILifetime&) { return *this; }

  private:
    friend class DelegateTreeBase;
    // Per-instance registrations are keyed by this serial rather than by address: addresses are reused
    // once memory is freed, serials never are, and their order is the order objects were made.
    static std::uint64_t NextSerial() {
        static std::uint64_t next = 0;
        return ++next;
    }
    std::uint64_t lifetimeSerial_;
};

// Hears of every instance of T: instances of types derived from T and implementers of T included.
template <class T>
class ILifetimePerceiver {
  public:
    virtual ~ILifetimePerceiver() = default;
    virtual void OnInitialized(T* initialized) = 0;
    virtual void OnDisposed(T* disposed) = 0;
    // An instance it heard come alive was freed without its disposal: it is half gone, so only its
    // serial is given, and nothing may be called on it.
    virtual void OnFreed(std::uint64_t lifetimeSerial) { (void)lifetimeSerial; }
};

// Hears of the single instances of T it was added to.
template <class T>
class ILifetimeObserver {
  public:
    virtual ~ILifetimeObserver() = default;
    virtual void OnInitialized(T* initialized) = 0;
    virtual void OnDisposed(T* disposed) = 0;
};

// Hooks the object pool drives.
class ILifetimePoolable {
  public:
    virtual ~ILifetimePoolable() = default;
    virtual void ForceConstruct() = 0;
    virtual void Pick() = 0;
    virtual void Release() = 0;
};

template <class T>
inline constexpr bool IsLifetimeType = std::is_class_v<T>&& std::is_base_of_v<ILifetime, T>;

template <class I>
struct LifetimePerceiverTraits : std::false_type {};
template <class T>
struct LifetimePerceiverTraits<ILifetimePerceiver<T>> : std::true_type {
    using Type = T;
};

template <class I>
struct LifetimeObserverTraits : std::false_type {};
template <class T>
struct LifetimeObserverTraits<ILifetimeObserver<T>> : std::true_type {
    using Type = T;
};

// The readable name of a type, for error messages.
std::string LifetimeTypeName(const std::type_info& type);

// An announced object seen as T. Fails loudly when T is not a base of the object, or is reached by two
// non-virtual paths (the cast is then ambiguous).
template <class T>
T* LifetimeCast(ILifetime* item) {
    if constexpr (std::is_same_v<T, ILifetime>) {
        return item;
    } else {
        if (!item) return nullptr;
        T* typed = dynamic_cast<T*>(item);
        if (!typed)
            throw std::logic_error(LifetimeTypeName(typeid(*item)) + " cannot be seen as " +
                                   LifetimeTypeName(typeid(T)) + " (not a base, or an ambiguous one)");
        return typed;
    }
}

}  // namespace Tovarin::LifetimeManagement

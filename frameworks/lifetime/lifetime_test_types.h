/*
 * Small classes and interfaces for exercising lifetime registration, perception and observation,
 * with a shared log of what happened. Init and Dispose flip an object's flag and then tell
 * Lifetime; the handlers and helpers here append a readable line to the list behind Trace whenever
 * they are called. RegisterAnimals describes the class graph to the registry and must run before
 * the type tables are built, because a new type is refused after that.
 */
#pragma once

// Plain lifecycle classes for the registry's tests: they announce themselves by hand.

#include <string>
#include <utility>
#include <vector>

#include "frameworks/lifetime/lifetime.h"
#include "frameworks/lifetime/register_lifetime_types.h"

namespace lifetime_test {

using namespace Tovarin::LifetimeManagement;

// One list per process, handed out by mutable reference; entries stay until a caller clears them.
inline std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}
inline void Record(std::string line) {
    Trace().push_back(std::move(line));
}

// The virtual base gives Dog, which reaches ILifetime through both Animal and IPet, a single
// shared ILifetime from those two paths.
class Animal : public virtual ILifetime {
  public:
    explicit Animal(std::string label) : label(std::move(label)) {}
    bool IsLifetimeInitialized() const override { return initialized; }
    void Init() {
        // The flag changes before the announcement, so a handler asking IsLifetimeInitialized
        // already sees true; Dispose clears it first in the same way.
        initialized = true;
        Lifetime::OnInitialized(this);
    }
    void Dispose() {
        initialized = false;
        Lifetime::OnDisposed(this);
    }

    std::string label;
    bool initialized = false;
};

inline std::string Label(const ILifetime* item) {
    // static_cast cannot go down from a virtual base, hence dynamic_cast; null or an object that
    // is not an Animal gives "?".
    auto* animal = dynamic_cast<const Animal*>(item);
    return animal ? animal->label : "?";
}

class IPet : public virtual ILifetime {};
class IGuard : public virtual IPet {};

class Cat : public Animal {
  public:
    using Animal::Animal;
};

class Bird : public Animal {
  public:
    using Animal::Animal;
};

// Perceives every cat and can observe single birds.
class Dog : public Animal,
            public virtual IPet,
            public ILifetimePerceiver<Cat>,
            public ILifetimeObserver<Bird> {
  public:
    using Animal::Animal;
    void OnInitialized(Cat* cat) override { Record(label + " perceives " + cat->label); }
    void OnDisposed(Cat* cat) override { Record(label + " loses " + cat->label); }
    void OnInitialized(Bird* bird) override { Record(label + " watches " + bird->label); }
    void OnDisposed(Bird* bird) override { Record(label + " stops watching " + bird->label); }
};

// Gets its interfaces and its perception of cats through its base class only.
class Puppy : public Dog {
  public:
    using Dog::Dog;
};

// A pet through an interface that extends another.
class Watchdog : public Animal, public virtual IGuard {
  public:
    using Animal::Animal;
};

// Perceives two types through one generic interface.
class Census : public Animal, public ILifetimePerceiver<Cat>, public ILifetimePerceiver<Bird> {
  public:
    using Animal::Animal;
    void OnInitialized(Cat* cat) override { Record(label + " counts " + cat->label); }
    void OnDisposed(Cat* cat) override { Record(label + " uncounts " + cat->label); }
    void OnInitialized(Bird* bird) override { Record(label + " counts " + bird->label); }
    void OnDisposed(Bird* bird) override { Record(label + " uncounts " + bird->label); }
};

inline void RegisterAnimals() {
    RegisterLifetimeTypes();
    Lifetime::RegisterType<Animal, NoBase, ILifetime>();
    Lifetime::RegisterInterface<IPet, ILifetime>();
    // Only the direct parent is named, since ILifetime is found through IPet's own record. Puppy
    // likewise names just Dog.
    Lifetime::RegisterInterface<IGuard, IPet>();
    Lifetime::RegisterType<Cat, Animal>();
    Lifetime::RegisterType<Bird, Animal>();
    Lifetime::RegisterType<Dog, Animal, IPet, ILifetimePerceiver<Cat>, ILifetimeObserver<Bird>>();
    Lifetime::RegisterType<Puppy, Dog>();
    Lifetime::RegisterType<Watchdog, Animal, IGuard>();
    Lifetime::RegisterType<Census, Animal, ILifetimePerceiver<Cat>, ILifetimePerceiver<Bird>>();
}

template <class T>
class TracePerceiver : public ILifetimePerceiver<T> {
  public:
    explicit TracePerceiver(std::string tag) : tag(std::move(tag)) {}
    void OnInitialized(T* item) override {
        // The member list holds this perceiver's events alone, the shared trace their order among
        // all others. Tag "p" and a Cat labelled "Tom" give "+Tom" here and "p +Tom" there.
        heard.push_back("+" + Label(item));
        Record(tag + " +" + Label(item));
    }
    void OnDisposed(T* item) override {
        heard.push_back("-" + Label(item));
        Record(tag + " -" + Label(item));
    }
    std::string tag;
    std::vector<std::string> heard;
};

template <class T>
class TraceObserver : public ILifetimeObserver<T> {
  public:
    explicit TraceObserver(std::string tag) : tag(std::move(tag)) {}
    void OnInitialized(T* item) override { Record(tag + " +" + Label(item)); }
    void OnDisposed(T* item) override { Record(tag + " -" + Label(item)); }
    std::string tag;
};

template <class T>
LifetimeCallback<T> TraceCallback(std::string tag) {
    // The tag is captured by copy because the callback runs after this function has returned.
    return LifetimeCallback<T>([tag](T* item) { Record(tag + " " + Label(item)); });
}

}  // namespace lifetime_test

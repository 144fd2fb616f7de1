#pragma once

namespace Tovarin {

// Something an EngineInterfacedList can key by its engine instance id.
//
// engine::Object::GetInstanceID is not virtual, so an engine object that implements this interface writes
// the override itself, which also hides both inherited names and keeps unqualified calls unambiguous:
//
//     int GetInstanceID() const override { return engine::Object::GetInstanceID(); }
class IEngineObject {
  public:
    virtual ~IEngineObject() = default;
    virtual int GetInstanceID() const = 0;
};

}  // namespace Tovarin

/*
 * Stores shader values in a small list with at most one entry per id, searched from the front.
 * Setters go through Slot, which finds or adds the entry, and getters go through Find or
 * FindVectorLike, which also check the type. The overloads taking a name turn it into an id and
 * call the id version. That registers a name not seen before, even when it is only being read.
 */
#include "engine/render/shader_values.h"

#include "engine/render/shader.h"

namespace engine {

// Returns the entry for the id, reset to defaults, for the caller to fill in. The reference is
// good only until the next entry is added, since growing the vector may move its elements; the
// setters write through it at once.
ShaderValues::Value& ShaderValues::Slot(int id, ShaderPropertyType type) {
    Value fresh;
    fresh.id = id;
    fresh.type = type;
    // Assigning the whole value clears the fields of the earlier type too, so a float set over a
    // texture also lets go of the texture. The entry keeps its position, which is what keeps
    // values() in the order first set.
    for (Value& v : values_)
        if (v.id == id) return v = fresh;  // a value of a new type replaces the old one
    values_.push_back(fresh);
    return values_.back();
}

// Ids are unique in the list, so the first match settles the answer: a wrong type gives null
// without searching further.
const ShaderValues::Value* ShaderValues::Find(int id, ShaderPropertyType type) const {
    for (const Value& v : values_)
        if (v.id == id) return v.type == type ? &v : nullptr;
    return nullptr;
}

// Accepts either of the two types that share the vector field, which is why a colour can be read
// with GetVector and a vector with GetColor.
const ShaderValues::Value* ShaderValues::FindVectorLike(int id) const {
    for (const Value& v : values_)
        if (v.id == id)
            return (v.type == ShaderPropertyType::Vector || v.type == ShaderPropertyType::Color) ? &v
                                                                                                 : nullptr;
    return nullptr;
}

void ShaderValues::SetFloat(int id, float value) {
    Slot(id, ShaderPropertyType::Float).number = value;
}
void ShaderValues::SetVector(int id, Vector4 value) {
    Slot(id, ShaderPropertyType::Vector).vector = value;
}
void ShaderValues::SetColor(int id, Color value) {
    // Channels are stored as given, without clamping or conversion.
    Slot(id, ShaderPropertyType::Color).vector = Vector4(value.r, value.g, value.b, value.a);
}
void ShaderValues::SetTexture(int id, std::shared_ptr<Texture> value) {
    Slot(id, ShaderPropertyType::Texture).texture = std::move(value);
}
void ShaderValues::SetFloat(std::string_view name, float value) {
    SetFloat(Shader::PropertyToID(name), value);
}
void ShaderValues::SetVector(std::string_view name, Vector4 value) {
    SetVector(Shader::PropertyToID(name), value);
}
void ShaderValues::SetColor(std::string_view name, Color value) {
    SetColor(Shader::PropertyToID(name), value);
}
void ShaderValues::SetTexture(std::string_view name, std::shared_ptr<Texture> value) {
    SetTexture(Shader::PropertyToID(name), std::move(value));
}

float ShaderValues::GetFloat(int id) const {
    const Value* v = Find(id, ShaderPropertyType::Float);
    return v ? v->number : 0.0f;
}
Vector4 ShaderValues::GetVector(int id) const {
    const Value* v = FindVectorLike(id);
    return v ? v->vector : Vector4();
}
Color ShaderValues::GetColor(int id) const {
    const Value* v = FindVectorLike(id);
    return v ? Color(v->vector) : Color();
}
std::shared_ptr<Texture> ShaderValues::GetTexture(int id) const {
    const Value* v = Find(id, ShaderPropertyType::Texture);
    return v ? v->texture : nullptr;
}
float ShaderValues::GetFloat(std::string_view name) const {
    return GetFloat(Shader::PropertyToID(name));
}
Vector4 ShaderValues::GetVector(std::string_view name) const {
    return GetVector(Shader::PropertyToID(name));
}
Color ShaderValues::GetColor(std::string_view name) const {
    return GetColor(Shader::PropertyToID(name));
}
std::shared_ptr<Texture> ShaderValues::GetTexture(std::string_view name) const {
    return GetTexture(Shader::PropertyToID(name));
}

bool ShaderValues::HasVector(int id) const {
    return FindVectorLike(id) != nullptr;
}
// Looks at the id alone, so unlike the other Has* calls it is true whatever type is stored.
bool ShaderValues::HasProperty(int id) const {
    for (const Value& v : values_)
        if (v.id == id) return true;
    return false;
}
bool ShaderValues::HasFloat(std::string_view name) const {
    return HasFloat(Shader::PropertyToID(name));
}
bool ShaderValues::HasVector(std::string_view name) const {
    return HasVector(Shader::PropertyToID(name));
}
bool ShaderValues::HasTexture(std::string_view name) const {
    return HasTexture(Shader::PropertyToID(name));
}

}  // namespace engine

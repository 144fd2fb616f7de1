/*
 * Lets Vector3 be used in JSON records through a table of its three members, kept outside the
 * vector type.
 */
#pragma once

#include <tuple>

#include "engine/json/json_record.h"
#include "engine/math/vector3.h"

// A position in a save document: {"x":1.5,"y":0.0,"z":-2.0}.
template <>
struct engine::JsonFields<engine::Vector3> {
    static constexpr auto fields =
        std::make_tuple(engine::Field("x", &engine::Vector3::x), engine::Field("y", &engine::Vector3::y),
                        engine::Field("z", &engine::Vector3::z));
};

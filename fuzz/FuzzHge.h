#pragma once
// Shared by the harnesses of the engine helper classes: the input becomes one
// file of the recording engine, which also hands out textures of a fixed size.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Platform/Hge/FakeEngine.h"

inline FakeEngine& FuzzEngine(const char* name, const uint8_t* data, size_t size)
{
    FakeEngine& engine = FakeEngine::Get();
    engine.Reset();
    engine.AddFile(name, std::string(reinterpret_cast<const char*>(data), size));
    engine.AddImage("font.png", 256, 256);
    engine.AddImage("a.png", 64, 64);
    return engine;
}

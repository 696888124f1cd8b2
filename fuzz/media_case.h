#pragma once
// One run of the platform's image, sound and font loading over a file made of
// fuzz bytes, followed by what the game does with each kind of handle.
// Needs the SDL back-end started (KitInit) and a working directory it may
// write a file into.
#include <cstddef>
#include <cstdint>
#include <string>

enum class MediaKind : uint8_t { Image, Sound, Font };
inline constexpr int kMediaKinds = 3;
// Bytes before the file: kind, then five parameter bytes (see media_case.cpp);
// a font case has its text (length in the last parameter byte) after them.
inline constexpr size_t kMediaHeader = 6;

// Returns the first broken rule, or "" when all hold. `loaded`, when given,
// tells whether the file was taken: an image or sound handle made, a font
// file registered.
std::string RunMediaCase(const uint8_t* data, size_t size, bool* loaded = nullptr);

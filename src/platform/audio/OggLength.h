#pragma once
// The length of an Ogg Vorbis file read from its pages alone, without decoding: the sample
// rate of its identification header and the sample position of its last page.

#include <filesystem>
#include <optional>

// Seconds of sound in the file; nullopt when it is not a readable Ogg Vorbis stream.
std::optional<double> OggVorbisSeconds(const std::filesystem::path& file);

#pragma once

#include <string>

#include "Clip.h"

// Writes the clip as 16-bit mono PCM WAV; false when the file could not be written.
bool WriteWav(const std::string& path, const Clip& clip);

// What a WAV file on disk holds, as read back from its header.
struct WavInfo {
    bool valid = false;
    int rate = 0;
    int channels = 0;
    int bits = 0;
    double seconds = 0;
    float peak = 0;       // loudest sample, 0..1
    float edge = 0;       // loudest of the first and last sample, 0..1 (a click when large)
    float seam = 0;       // jump from the last sample back to the first, 0..2
    float roughness = 0;  // a large ordinary jump between neighbouring samples (99th percentile)
};

// Parses a PCM WAV file; valid is false when it is not one.
WavInfo ReadWav(const std::string& path);

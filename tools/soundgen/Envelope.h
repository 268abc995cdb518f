#pragma once

// Attack-decay-sustain-release shape. Times in seconds: attack rises linearly, decay and release
// fall exponentially with the given time constants, sustain is a level 0..1.
struct Envelope {
    double attack = 0.003;
    double decay = 0.1;
    double sustain = 1.0;
    double release = 0.05;

    // Level at time t (s) for a note held for gate seconds.
    double At(double t, double gate) const;
    // Time after which the note is inaudible (s).
    double End(double gate) const { return gate + release * 7; }
};

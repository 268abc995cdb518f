#pragma once
// The benchmark field of the native and the browser play benchmarks: full rows of blocks that
// take many hits and a closed floor, so a volley stays in flight for as long as it is measured.

// Clears the field and fills rows 0..rows-1 with a numbered block of health hits in every
// column, each row built as the field builds one; returns the blocks placed.
int FillBenchField(int rows, int health);
// Makes the floor solid, so returning balls bounce back up; false when the field has no floor.
bool CloseFloor();

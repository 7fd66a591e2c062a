#pragma once
// The titlelen or infolen that makes a UTF-8 site show a given number of Chinese characters.
//
// On a UTF-8 site DedeCMS cuts a title on bytes but keeps whole characters: it adds the next
// character while the bytes it has so far are fewer than the length plus that character's bytes.
// A Chinese character is 3 bytes, so n of them are kept for any length from 3n-5 to 3n-3; the
// length written is 3n-3, the bytes of n-1 characters, which lets a title with ASCII in it keep
// the most. One character gets -1, as 0 asks arclist for its default of 30.

// The length for the number of characters typed, fraction dropped; 0 (the tag's default) for
// fewer than one character and for a length beyond double precision.
double Utf8CutLength(double characters);

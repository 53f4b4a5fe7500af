#pragma once
// What the document reader and writer share beyond the public header.

namespace corvix::docfile {

// Option letters of a plot's mapping and their bits in the stored integer.
struct OptionBit {
    char letter;
    int bit;
};
inline constexpr OptionBit kOptionBits[] = {
    {'S', 1},   {'L', 2},   {'P', 4},   {'O', 8},    {'I', 16},   {'F', 32},   {'W', 64},
    {'B', 128}, {'D', 256}, {'R', 512}, {'V', 1024}, {'G', 2048}, {'H', 4096}, {'M', 8192}};

} // namespace corvix::docfile

#ifndef TESTS_SUPPORT_NUMBER_TEXTS_H
#define TESTS_SUPPORT_NUMBER_TEXTS_H
// Texts for the number readings to be judged on: fields as forms hold them and as hostile
// ones do, at the edges of the readings and drawn at random.

#include <random>
#include <string>
#include <vector>

// Texts at the edges: halves, the limits of the fixed-point type and of a double, radix forms,
// and either side of the short decimals that the store reads in one quick pass.
extern const std::vector<std::string> edge_number_texts;

// A text drawn at random: runs of zeros and nines next to halves, long digit strings,
// exponents of every size, both exponent letters, radix forms and junk.
std::string random_number_text(std::mt19937_64& rng);

// The edge texts followed by `count` drawn at random from `seed`.
std::vector<std::string> number_texts(unsigned seed, int count);

#endif

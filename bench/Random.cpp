/*
 * Implements the seeded generator and the alias table. The constructor spreads one 64-bit seed
 * over the four state words with splitmix, and Next returns one value while advancing that state.
 * The alias table turns the weights once into a probability and a fallback slot per index, so each
 * Pick needs one slot draw and one uniform draw.
 */
#include "bench/Random.h"

namespace {
std::uint64_t splitmix(std::uint64_t &x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

TRandom::TRandom(std::uint64_t seed) {
  for (auto &s : m_s) s = splitmix(seed);
}

std::uint64_t TRandom::Next() {
  const std::uint64_t result = rotl(m_s[1] * 5, 7) * 9;
  const std::uint64_t t = m_s[1] << 17;
  m_s[2] ^= m_s[0];
  m_s[3] ^= m_s[1];
  m_s[1] ^= m_s[2];
  m_s[0] ^= m_s[3];
  m_s[2] ^= t;
  m_s[3] = rotl(m_s[3], 45);
  return result;
}

TAliasTable::TAliasTable(const std::vector<double> &weights) {
  const std::size_t n = weights.size();
  // With no weights both vectors stay empty and Empty() reports it; Pick needs at least one
  // weight.
  if (n == 0) return;
  double sum = 0;
  for (double w : weights) sum += w;
  m_prob.assign(n, 1.0);
  m_alias.resize(n);
  std::vector<double> scaled(n);
  std::vector<std::uint32_t> small, large;
  for (std::size_t i = 0; i < n; ++i) {
    // Scaling makes the mean 1: weights 1 and 3 give n=2, sum=4, scaled 0.5 and 1.5.
    scaled[i] = weights[i] * double(n) / sum;
    m_alias[i] = std::uint32_t(i);
    (scaled[i] < 1.0 ? small : large).push_back(std::uint32_t(i));
  }
  while (!small.empty() && !large.empty()) {
    const std::uint32_t s = small.back(), l = large.back();
    small.pop_back();
    m_prob[s] = scaled[s];
    m_alias[s] = l;
    // The large slot pays for filling the small one: above, slot 0 keeps 0.5 and aliases slot 1,
    // whose value falls to 1.0; slots never paired keep m_prob 1.
    scaled[l] -= 1.0 - scaled[s];
    if (scaled[l] < 1.0) {
      large.pop_back();
      small.push_back(l);
    }
  }
}

std::uint32_t TAliasTable::Pick(TRandom &rng) const {
  const std::uint32_t i = rng.Below(std::uint32_t(m_prob.size()));
  return rng.Uniform() < m_prob[i] ? i : m_alias[i];
}

#pragma once
// A small, fast random generator with a fixed algorithm (xoshiro256**), so that one seed gives the
// same shop on every machine and library version, and the alias table for weighted picks.

#include <cstdint>
#include <vector>

class TRandom {
public:
  explicit TRandom(std::uint64_t seed);
  std::uint64_t Next();
  // 0 <= result < n.
  std::uint32_t Below(std::uint32_t n) { return std::uint32_t((std::uint64_t(std::uint32_t(Next() >> 32)) * n) >> 32); }
  // lo <= result <= hi.
  int Between(int lo, int hi) { return lo + int(Below(std::uint32_t(hi - lo + 1))); }
  double Uniform() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); }
  bool Chance(double p) { return Uniform() < p; }
  template <typename T, std::size_t N> const T &Pick(const T (&items)[N]) { return items[Below(N)]; }
private:
  std::uint64_t m_s[4];
};

// Picks index i with probability weight[i] / sum of weights in constant time (Vose's method).
class TAliasTable {
public:
  TAliasTable() = default;
  explicit TAliasTable(const std::vector<double> &weights);
  bool Empty() const { return m_prob.empty(); }
  std::uint32_t Pick(TRandom &rng) const;
private:
  std::vector<double> m_prob;
  std::vector<std::uint32_t> m_alias;
};

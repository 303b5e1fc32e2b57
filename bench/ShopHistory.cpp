#include "bench/ShopBuild.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace {

constexpr int Morning = 0, Opening = 8 * 3600, Closing = 21 * 3600, Midnight = 24 * 3600;
constexpr int JabatanAdmin = 4, JabatanGudang = 5, JabatanSales = 6;  // positions, see Positions()

// How much of a pair to buy at once and when to buy again.
struct TPolicy {
  int orderQty = 1, reorderAt = 1;
};

// One run of the shop's year for a given sales volume. The balances of every item and warehouse
// are followed as sales are rung up, so no sale takes more than the shelf holds; a pair that runs
// low is bought again on its supplier's weekly delivery day.
class THistory {
public:
  THistory(const TShop &shop, double salesLines) : m_shop(shop), m_rng(shop.size.seed ^ 0x5EEDu), m_salesLines(salesLines) {
    const int days = shop.size.days;
    for (int d = 0; d < days; ++d) {
      const int dow = shop.Date(d).dayOfWeek();
      m_dayWeight.push_back(std::exp(3.0 * d / days) * (dow >= 6 ? 1.25 : 1.0));
      m_weightSum += m_dayWeight.back();
    }
    std::vector<double> weights[2];
    for (int i = 0; i < int(shop.items.size()); ++i) {
      const TItem &item = shop.items[std::size_t(i)];
      m_itemsOf[0].push_back(i);
      weights[0].push_back(item.popularity);
      if (item.inGrosir) {
        m_itemsOf[1].push_back(i);
        weights[1].push_back(item.popularity);
      }
    }
    for (int g = 0; g < 2; ++g) m_pick[g] = TAliasTable(weights[g]);
    planPolicies(weights);
    m_balance.assign(std::size_t(shop.Pairs()), 0);
    m_flagged.assign(std::size_t(shop.Pairs()), 0);
    m_pending.resize(std::size_t(shop.size.suppliers) + 1);
    prices.assign(shop.items.size(), 0);
    costs.assign(shop.items.size(), 0);
    // Store men receive the purchases; salesmen and the admin write the sales invoices.
    for (std::size_t e = 0; e < shop.employees.size(); ++e) {
      const int jabatan = shop.employees[e].idjabatan;
      if (jabatan == JabatanGudang) m_storeMen.push_back(int(e) + 1);
      if (jabatan == JabatanSales || jabatan == JabatanAdmin) m_salesmen.push_back(int(e) + 1);
    }
  }

  void Run() {
    std::vector<int> opening;
    for (int i = 0; i < int(m_shop.items.size()); ++i) {
      opening.push_back(TShop::Pair(i, GudangToko));
      if (m_shop.items[std::size_t(i)].inGrosir) opening.push_back(TShop::Pair(i, GudangGrosir));
    }
    purchase(0, opening, Morning, Opening);
    double target = 0;
    const int days = m_shop.size.days;
    for (int d = 0; d < days; ++d) {
      if (d > 0) purchase(d, delivered([&](int s) { return (d + s) % 7 == 0; }), Morning, Opening);
      target += m_salesLines * m_dayWeight[std::size_t(d)] / m_weightSum;
      sell(d, target);
    }
    // The shelves are full at the end of the last day.
    purchase(days - 1, delivered([](int) { return true; }), Closing, Midnight);
  }

  std::vector<TDoc> docs;
  std::vector<TLine> lines;
  std::vector<int> prices;    // level-1 selling price of each item after its last purchase
  std::vector<TMoney> costs;  // cost price of its last purchase

private:
  // The pairs waiting for the suppliers that deliver now.
  template <typename Delivers>
  std::vector<int> delivered(Delivers delivers) {
    std::vector<int> pairs;
    for (std::size_t s = 0; s < m_pending.size(); ++s) {
      if (m_pending[s].empty() || !delivers(int(s))) continue;
      pairs.insert(pairs.end(), m_pending[s].begin(), m_pending[s].end());
      m_pending[s].clear();
    }
    return pairs;
  }

  void planPolicies(const std::vector<double> (&weights)[2]) {
    // Expected units a day at the end of the year, when the shop is busiest.
    const double lastDay = m_salesLines * m_dayWeight.back() / m_weightSum;
    const double share[2] = {0.96, 0.04}, unitsPerLine[2] = {1.7, 8.0};
    double popSum[2] = {0, 0};
    for (int g = 0; g < 2; ++g)
      for (double w : weights[g]) popSum[g] += w;
    m_policy.resize(std::size_t(m_shop.Pairs()));
    for (int i = 0; i < int(m_shop.items.size()); ++i) {
      const TItem &item = m_shop.items[std::size_t(i)];
      for (int g = 0; g < 2; ++g) {
        if (g == 1 && !item.inGrosir) continue;
        const double perDay = lastDay * share[g] * unitsPerLine[g] * item.popularity / popSum[g];
        TPolicy &p = m_policy[std::size_t(TShop::Pair(i, g + 1))];
        // Enough to last until the delivery after next; bought again when a week's worth is left.
        const int cases = std::max(1, int(std::ceil(perDay * 14.0 / item.caseQty)));
        p.orderQty = cases * item.caseQty;
        p.reorderAt = std::max(1, int(std::ceil(perDay * 8.0)));
      }
    }
  }

  // Strictly increasing booking times for the documents [first, docs.size()) within [from, to).
  void spreadTimes(std::size_t first, int from, int to) {
    const std::int64_t n = std::int64_t(docs.size() - first), span = to - from;
    for (std::int64_t j = 0; j < n; ++j) {
      const int a = from + int(j * span / n), b = from + int((j + 1) * span / n);
      docs[first + std::size_t(j)].second = b > a ? a + int(m_rng.Below(std::uint32_t(b - a))) : a;
    }
  }

  TDoc &newDoc(NDocKind kind, int day) {
    TDoc d;
    d.kind = kind;
    d.day = day;
    d.number = ++m_counter[int(kind)];
    d.firstLine = int(lines.size());
    docs.push_back(d);
    return docs.back();
  }

  void purchase(int day, std::vector<int> pairs, int from, int to) {
    // One purchase per supplier and warehouse, split into invoices of about ten lines.
    auto key = [&](int pair) { return std::make_pair(m_shop.items[std::size_t(pair / 2)].idsupplier * 2 + pair % 2, pair); };
    std::sort(pairs.begin(), pairs.end(), [&](int a, int b) { return key(a) < key(b); });
    const std::size_t firstDoc = docs.size();
    std::size_t i = 0;
    while (i < pairs.size()) {
      const int group = key(pairs[i]).first;
      const int size = m_rng.Between(8, 12);
      TDoc &d = newDoc(NDocKind::dkBeli, day);
      d.idgudang = std::uint8_t(pairs[i] % 2 + 1);
      d.partner = m_shop.items[std::size_t(pairs[i] / 2)].idsupplier;
      const double r = m_rng.Uniform();
      d.idtermin = r < 0.3 ? 1 : r < 0.6 ? 4 : r < 0.9 ? 5 : 6;
      d.idkaryawan = m_storeMen[m_rng.Below(std::uint32_t(m_storeMen.size()))];
      d.iduser = UserAdmin;
      const int docIndex = int(docs.size() - 1);
      for (int k = 0; k < size && i < pairs.size() && key(pairs[i]).first == group; ++k, ++i) {
        lines.push_back(purchaseLine(docIndex, pairs[i], day));
        ++docs.back().lineCount;
      }
    }
    spreadTimes(firstDoc, from, to);
  }

  TLine purchaseLine(int docIndex, int pair, int day) {
    const int item = pair / 2;
    const TItem &it = m_shop.items[std::size_t(item)];
    TLine l;
    l.doc = docIndex;
    l.item = item;
    const double grown = it.baseCost * (1.0 + it.inflationPermille / 1000.0 * day / 365.0);
    l.price = std::max(100, int(std::lround(grown / 100.0)) * 100);
    // Taxed items carry 10% tax and no discount; others now and then a supplier's discount.
    l.taxPercent = it.taxed ? 10 : 0;
    l.discPercent = !it.taxed && m_rng.Chance(0.1) ? (m_rng.Chance(0.5) ? 2 : 5) : 0;
    const TMoney cost = PurchaseCost(l);
    const int costRupiah = int(cost / MoneyUnit);
    l.aux = (costRupiah * (1000 + it.marginPermille) / 1000 + 99) / 100 * 100;
    l.oldPrice = prices[std::size_t(item)];
    prices[std::size_t(item)] = l.aux;
    costs[std::size_t(item)] = cost;
    const TPolicy &p = m_policy[std::size_t(pair)];
    l.qty = p.orderQty + (m_rng.Chance(0.3) ? it.caseQty : 0);
    m_balance[std::size_t(pair)] += l.qty;
    m_flagged[std::size_t(pair)] = 0;
    return l;
  }

  void sell(int day, double target) {
    const std::size_t firstDoc = docs.size();
    while (m_booked < target) {
      const bool pos = m_rng.Chance(0.78);
      const int wanted = pos ? m_rng.Between(3, 17) : m_rng.Between(5, 15);
      TDoc &d = newDoc(pos ? NDocKind::dkPOS : NDocKind::dkJual, day);
      int level = 1;
      if (pos) {
        d.partner = 1;
        d.iduser = UserKasir;
        const double r = m_rng.Uniform();
        d.discPercent = r < 0.93 ? 0 : r < 0.97 ? 1 : 2;
      } else {
        const int c = int(m_rng.Below(std::uint32_t(m_shop.customers.size())));
        level = m_shop.customers[std::size_t(c)].idharga;
        d.partner = c + 2;
        const bool grosir = !m_itemsOf[1].empty() && m_rng.Chance(level == 3 ? 0.7 : 0.15);
        d.idgudang = std::uint8_t(grosir ? GudangGrosir : GudangToko);
        d.idtermin = std::uint8_t(level == 1 && m_rng.Chance(0.6) ? 1 : m_rng.Between(2, 6));
        d.idkaryawan = m_salesmen[m_rng.Below(std::uint32_t(m_salesmen.size()))];
        d.iduser = UserAdmin;
        const double r = m_rng.Uniform();
        d.discPercent = r < 0.8 ? 0 : r < 0.88 ? 1 : r < 0.94 ? 2 : r < 0.97 ? 3 : 5;
      }
      const int docIndex = int(docs.size() - 1);
      const int g = d.idgudang - 1;
      for (int k = 0; k < wanted; ++k) {
        for (int attempt = 0; attempt < 25; ++attempt) {
          const int item = m_itemsOf[g][m_pick[g].Pick(m_rng)];
          if (inDoc(docIndex, item)) continue;
          const int pair = TShop::Pair(item, d.idgudang);
          const std::int64_t onHand = m_balance[std::size_t(pair)];
          if (onHand <= 0) continue;
          lines.push_back(saleLine(docIndex, item, level, pos, onHand));
          ++docs[std::size_t(docIndex)].lineCount;
          m_balance[std::size_t(pair)] -= lines.back().qty;
          if (m_balance[std::size_t(pair)] < m_policy[std::size_t(pair)].reorderAt && !m_flagged[std::size_t(pair)]) {
            m_flagged[std::size_t(pair)] = 1;
            m_pending[std::size_t(m_shop.items[std::size_t(item)].idsupplier)].push_back(pair);
          }
          break;
        }
      }
      // Whatever the shelves held, the wanted lines count toward the day, so that the day ends.
      m_booked += wanted;
      if (docs[std::size_t(docIndex)].lineCount == 0) {
        --m_counter[int(docs.back().kind)];
        docs.pop_back();
      }
    }
    spreadTimes(firstDoc, Opening, Closing);
  }

  bool inDoc(int docIndex, int item) const {
    const TDoc &d = docs[std::size_t(docIndex)];
    for (int i = d.firstLine; i < d.firstLine + d.lineCount; ++i)
      if (lines[std::size_t(i)].item == item) return true;
    return false;
  }

  TLine saleLine(int docIndex, int item, int level, bool pos, std::int64_t onHand) {
    const TItem &it = m_shop.items[std::size_t(item)];
    TLine l;
    l.doc = docIndex;
    l.item = item;
    l.price = LevelPrice(prices[std::size_t(item)], level);
    int qty;
    if (pos) {
      const double r = m_rng.Uniform();
      qty = r < 0.72 ? 1 : r < 0.92 ? 2 : m_rng.Between(3, 6);
      // Now and then a promotion: a per-unit discount typed at the till.
      if (m_rng.Chance(0.04) && l.price >= 2000) l.aux = l.price / 100 * m_rng.Between(5, 10) / 100 * 100;
    } else {
      qty = level == 1 ? m_rng.Between(1, 6) : it.caseQty <= 24 ? it.caseQty * m_rng.Between(1, 3) : m_rng.Between(6, 24);
      const double r = m_rng.Uniform();
      l.discPercent = r < 0.85 ? 0 : r < 0.9 ? 2 : r < 0.96 ? 5 : 10;
    }
    l.qty = int(std::min<std::int64_t>(qty, onHand));
    return l;
  }

  const TShop &m_shop;
  TRandom m_rng;
  double m_salesLines;
  double m_booked = 0;
  std::vector<double> m_dayWeight;
  double m_weightSum = 0;
  std::vector<int> m_itemsOf[2];
  TAliasTable m_pick[2];
  std::vector<TPolicy> m_policy;
  std::vector<std::int64_t> m_balance;
  std::vector<char> m_flagged;
  std::vector<std::vector<int>> m_pending;  // by idsupplier: pairs to buy on the next delivery
  std::vector<int> m_storeMen, m_salesmen;  // idkaryawan
  std::array<int, DocKindCount> m_counter{};
};

// Removes `excess` sales lines from the end of the history (the last day's last sales), keeping the
// closing purchases; emptied sales documents go, and as they are the last of their kind the
// numbering stays without gaps.
void trimSales(std::vector<TDoc> &docs, std::vector<TLine> &lines, std::int64_t excess) {
  for (std::size_t i = docs.size(); i-- > 0 && excess > 0;) {
    if (docs[i].kind == NDocKind::dkBeli) continue;
    const int cut = int(std::min<std::int64_t>(excess, docs[i].lineCount));
    docs[i].lineCount -= cut;
    excess -= cut;
  }
  std::vector<TDoc> keptDocs;
  std::vector<TLine> keptLines;
  keptLines.reserve(lines.size());
  for (const TDoc &d : docs) {
    if (d.lineCount == 0) continue;
    TDoc k = d;
    k.firstLine = int(keptLines.size());
    for (int i = 0; i < d.lineCount; ++i) {
      keptLines.push_back(lines[std::size_t(d.firstLine + i)]);
      keptLines.back().doc = int(keptDocs.size());
    }
    keptDocs.push_back(k);
  }
  docs.swap(keptDocs);
  lines.swap(keptLines);
}

}  // namespace

void BuildHistory(TShop &shop) {
  const std::int64_t wanted = shop.size.stockRows;
  double salesLines = std::max(1.0, wanted * 0.85 - shop.size.items * 1.3);
  // The restocking that sales cause is found by running the year; a few runs settle the sales
  // volume whose year fills the stock card just past the wanted size, and the surplus sales are
  // then taken off the end.
  std::unique_ptr<THistory> run;
  for (int attempt = 0; attempt < 30; ++attempt) {
    run = std::make_unique<THistory>(shop, salesLines);
    run->Run();
    const std::int64_t got = std::int64_t(run->lines.size());
    if (got >= wanted && got <= wanted + wanted / 300 + 20) break;
    if (attempt >= 8 && got >= wanted) break;
    salesLines *= double(wanted) / double(got) * (got < wanted ? 1.002 : 1.0);
    if (attempt >= 8) salesLines *= 1.02;
  }
  if (std::int64_t(run->lines.size()) < wanted) throw std::runtime_error("could not fill the stock card to the wanted size");
  trimSales(run->docs, run->lines, std::int64_t(run->lines.size()) - wanted);
  shop.docs = std::move(run->docs);
  shop.lines = std::move(run->lines);

  for (std::size_t i = 0; i < shop.items.size(); ++i) {
    shop.items[i].price1 = run->prices[i];
    shop.items[i].hargapokok = run->costs[i] / MoneyUnit;
  }
  for (auto &list : shop.byKind) list.clear();
  for (std::size_t i = 0; i < shop.docs.size(); ++i) {
    TDoc &d = shop.docs[i];
    shop.byKind[int(d.kind)].push_back(int(i));
    d.subtotal = 0;
    for (int k = 0; k < d.lineCount; ++k) {
      TLine &l = shop.lines[std::size_t(d.firstLine + k)];
      l.nourut = std::uint16_t(k + 1);
      d.subtotal += LineSubtotal(l, d);
    }
    // The note discount of a POS sale is a round share of its subtotal, so that the share the
    // procedure takes off every line (disknilai / subtotal) is exact.
    d.disknilai = d.kind == NDocKind::dkPOS ? d.subtotal * d.discPercent / 100 : 0;
  }
}

TShop BuildShop(const TShopSize &size) {
  TShop shop;
  shop.size = size;
  if (!shop.size.until.isValid()) shop.size.until = QDate::currentDate();
  shop.firstDay = shop.size.until.addDays(-(shop.size.days - 1));
  TRandom rng(size.seed);
  BuildMasters(shop, rng);
  BuildHistory(shop);
  return shop;
}

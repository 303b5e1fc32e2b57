/*
 * Turns a generated TShop and its stock-card index into TLoadChunk entries. Each entry names a
 * table, its column list and the exact number of rows its callback will write through a
 * TRowWriter. TChunks fills the list in a fixed order: masters, items, purchases, sales, then
 * stock card. The larger tables are cut by ranges into chunks of about RowsPerChunk rows. The
 * callbacks hold references to the shop and index, and they write nothing until the loader runs
 * them after ShopLoadChunks has returned.
 */
#include "bench/ShopRows.h"

#include "bench/ShopNames.h"

#include <algorithm>
#include <memory>

namespace {

// A chunk closes on the first element that brings its total to or past this, so one chunk can
// exceed it by up to one element's weight.
constexpr std::int64_t RowsPerChunk = 250000;

// Masters were entered the day before the history starts.
constexpr int MasterSecond = 10 * 3600;

// Splits [0, count) into ranges of about RowsPerChunk rows, weight(i) being the rows of element i.
template <typename Weight>
std::vector<std::pair<int, int>> ranges(int count, Weight weight) {
  // Elements are never split across ranges. For example, count 5 with each weight 100000 closes
  // (0,3) once the total reaches 300000, and the leftover 200000 becomes the tail (3,5). A count
  // of 0 yields no ranges. Elements of weight 0 still fall into some range.
  std::vector<std::pair<int, int>> out;
  int from = 0;
  std::int64_t rows = 0;
  for (int i = 0; i < count; ++i) {
    rows += weight(i);
    if (rows >= RowsPerChunk) {
      out.emplace_back(from, i + 1);
      from = i + 1;
      rows = 0;
    }
  }
  if (from < count) out.emplace_back(from, count);
  return out;
}

// A document's lines sorted by item code, the detail tables' key order.
std::vector<int> linesInKeyOrder(const TShop &shop, const TDoc &d) {
  // The document's lines are contiguous from firstLine, and they are sorted by their index into
  // shop.items. std::sort is not stable, so lines sharing an item end up in unspecified relative
  // order.
  std::vector<int> order(std::size_t(d.lineCount));
  for (int i = 0; i < d.lineCount; ++i) order[std::size_t(i)] = d.firstLine + i;
  std::sort(order.begin(), order.end(),
            [&](int a, int b) { return shop.lines[std::size_t(a)].item < shop.lines[std::size_t(b)].item; });
  return order;
}

// Accumulates chunks for every table. Each public method appends the chunks for its table group,
// and add silently drops any chunk with zero rows. It keeps only references to the shop and index,
// which the callbacks also capture.
class TChunks {
public:
  TChunks(const TShop &shop, const TStockCardIndex &card) : m_shop(shop), m_card(card) {}
  std::vector<TLoadChunk> chunks;

  // Master tables are small, so each goes into a single chunk. Ids are assigned as position plus
  // one while the callback iterates, matching the position-based ids of ShopUnits and
  // ShopCategories. day is s.Date(-1), the day before day 0 of the history.
  void Masters() {
    const TShop &s = m_shop;
    const QDate day = s.Date(-1);
    // The row count is taken from the static table now, and the callback walks the same table
    // again when the loader calls it.
    add("satuan", "idsatuan,kode,satuan", std::int64_t(ShopUnits().size()), [](TRowWriter &w) {
      int id = 0;
      for (const TUnitDef &u : ShopUnits()) {
        w.BeginRow().Int(++id).Comma().Quoted(u.kode).Comma().Quoted(u.satuan);
        w.EndRow();
      }
    });
    add("kategori", "idkategori,tipe,KodeKategori,kategori", std::int64_t(ShopCategories().size()), [](TRowWriter &w) {
      int id = 0;
      for (const TCategoryDef &c : ShopCategories()) {
        w.BeginRow().Int(++id).Comma().Quoted("Barang").Comma().Quoted(c.kode).Comma().Quoted(c.kategori);
        w.EndRow();
      }
    });
    // The count of 2 is fixed and must match the two rows written here.
    add("gudang", "idgudang,asalgudang", 2, [](TRowWriter &w) {
      w.BeginRow().Int(GudangToko).Comma().Quoted("Toko");
      w.EndRow();
      w.BeginRow().Int(GudangGrosir).Comma().Quoted("Gudang Grosir");
      w.EndRow();
    });
    // day is copied into the lambda because it is a local that will be gone by the time the loader
    // calls the callback.
    add("jabatan", "id,nama,tgledit", std::int64_t(Positions().size()), [day](TRowWriter &w) {
      int id = 0;
      for (const char *p : Positions()) {
        w.BeginRow().Int(++id).Comma().Quoted(p).Comma().DateTime(day, MasterSecond);
        w.EndRow();
      }
    });
    add("karyawan", "idkaryawan,nik,noktp,nama,jnskelamin,alamat,notelp,idjabatan,tgledit,tptlahir,tgllahir,goldarah",
        std::int64_t(s.employees.size()), [&s, day](TRowWriter &w) {
          int id = 0;
          for (const TEmployee &e : s.employees) {
            // jnskelamin is derived from the female flag. The ids 1..n follow the order of
            // s.employees.
            w.BeginRow().Int(++id).Comma().Quoted(e.nik).Comma().Quoted(e.noktp).Comma().Quoted(e.nama).Comma()
              .Quoted(e.female ? "Perempuan" : "Laki-laki").Comma().Quoted(e.alamat).Comma().Quoted(e.telp).Comma()
              .Int(e.idjabatan).Comma().DateTime(day, MasterSecond).Comma().Quoted(e.tptlahir).Comma()
              .Date(e.tgllahir).Comma().Quoted(e.goldarah);
            w.EndRow();
          }
        });
    add("supplier", "idsupplier,nama,alamat,penanggungjawab,hppenanggungjawab,telp,fax,maxpiutang,saldopiutang,tgledit",
        std::int64_t(s.suppliers.size()), [&s, day](TRowWriter &w) {
          int id = 0;
          for (const TSupplier &p : s.suppliers) {
            // maxpiutang is held in whole rupiah and is scaled by MoneyUnit. saldopiutang always
            // starts at zero.
            w.BeginRow().Int(++id).Comma().Quoted(p.nama).Comma().Quoted(p.alamat).Comma().Quoted(p.penanggungjawab)
              .Comma().Quoted(p.hp).Comma().Quoted(p.telp).Comma().Quoted(p.fax).Comma()
              .Money(p.maxpiutang * MoneyUnit).Comma().Money(0).Comma().DateTime(day, MasterSecond);
            w.EndRow();
          }
        });
    // Customer 1, the walk-in customer, is a seed row.
    add("pelanggan", "idpelanggan,noktp,nama,jeniskelamin,alamat,telp,pekerjaan,idharga,tgledit",
        std::int64_t(s.customers.size()), [&s, day](TRowWriter &w) {
          // The counter starts at 1 so the pre-increment gives the first generated customer id 2.
          int id = 1;
          for (const TCustomer &c : s.customers) {
            w.BeginRow().Int(++id).Comma().Quoted(c.noktp).Comma().Quoted(c.nama).Comma()
              .Quoted(c.female ? "Perempuan" : "Laki-laki").Comma().Quoted(c.alamat).Comma().Quoted(c.telp).Comma()
              .Quoted(c.pekerjaan).Comma().Int(c.idharga).Comma().DateTime(day, MasterSecond);
            w.EndRow();
          }
        });
  }

  // Each item is weighted at 4 rows, so a range covers about 62500 items. For each item slice this
  // method adds up to four chunks, one per table.
  void Items() {
    const TShop &s = m_shop;
    const int n = int(s.items.size());
    const QDate day = s.Date(-1);
    // The init-captures copy the range bounds into each lambda, because the lambda runs after the
    // loop ends and structured bindings cannot be captured directly before C++20.
    for (auto [from, to] : ranges(n, [](int) { return 4; })) {
      add("barang",
          "kodebarang,Barcode,nama,memo,tipe,idkategori,idsatuan,hargapokok,berpajak,multisatuan,konsinyasi,tutup,"
          "iduser,tgledit",
          to - from, [&s, day, from = from, to = to](TRowWriter &w) {
            for (int i = from; i < to; ++i) {
              const TItem &it = s.items[std::size_t(i)];
              // memo is NULL. multisatuan is 1 exactly when the item has a conversion unit.
              // konsinyasi and tutup are both 0.
              w.BeginRow().Quoted(it.kode).Comma().Quoted(it.barcode).Comma().Quoted(it.nama).Comma().Null().Comma()
                .Quoted("Barang").Comma().Int(it.idkategori).Comma().Int(it.idsatuan).Comma().Int(it.hargapokok)
                .Comma().Int(it.taxed).Comma().Int(it.idsatuanKonv != 0).Comma().Int(0).Comma().Int(0).Comma()
                .Int(UserAdmin).Comma().DateTime(day, MasterSecond);
              w.EndRow();
            }
          });
      // Level 1 is the price the last purchase set; the item editor stores the other levels.
      add("barang_harga", "kodebarang,idharga,hargajual,idsatuan", std::int64_t(to - from) * 3,
          [&s, from = from, to = to](TRowWriter &w) {
            for (int i = from; i < to; ++i) {
              const TItem &it = s.items[std::size_t(i)];
              for (int level = 1; level <= 3; ++level) {
                w.BeginRow().Quoted(it.kode).Comma().Int(level).Comma()
                  .Money(TMoney(LevelPrice(it.price1, level)) * MoneyUnit).Comma().Int(it.idsatuan);
                w.EndRow();
              }
            }
          });
      // These counts are computed up front so each declared row count equals what its callback
      // writes. Every item is stocked in the shop warehouse, plus one more row when inGrosir is
      // set.
      std::int64_t conversions = 0, stocked = 0;
      for (int i = from; i < to; ++i) {
        conversions += s.items[std::size_t(i)].idsatuanKonv != 0;
        stocked += 1 + s.items[std::size_t(i)].inGrosir;
      }
      add("barang_satuan", "kodebarang,jumlahkonv,idsatuan_konv,jumlahasli,idsatuan_asli", conversions,
          [&s, from = from, to = to](TRowWriter &w) {
            for (int i = from; i < to; ++i) {
              const TItem &it = s.items[std::size_t(i)];
              if (it.idsatuanKonv == 0) continue;
              // One conversion unit (MoneyUnit, written as 1.0000) equals jumlahKonv base units.
              w.BeginRow().Quoted(it.kode).Comma().Money(MoneyUnit).Comma().Int(it.idsatuanKonv).Comma()
                .Money(TMoney(it.jumlahKonv) * MoneyUnit).Comma().Int(it.idsatuan);
              w.EndRow();
            }
          });
      // The procedures add an item's warehouse on its first movement; every pair here has moved.
      add("barang_stok", "kodebarang,idgudang", stocked, [&s, from = from, to = to](TRowWriter &w) {
        for (int i = from; i < to; ++i) {
          const TItem &it = s.items[std::size_t(i)];
          w.BeginRow().Quoted(it.kode).Comma().Int(GudangToko);
          w.EndRow();
          if (!it.inGrosir) continue;
          w.BeginRow().Quoted(it.kode).Comma().Int(GudangGrosir);
          w.EndRow();
        }
      });
    }
  }

  // Headers are weighted one row per document, while details are weighted by lineCount, so the two
  // tables are cut into different ranges over the same document list.
  void Purchases() {
    const TShop &s = m_shop;
    // This is a reference into the shop, which outlives the load, so the callbacks can capture it
    // by reference.
    const std::vector<int> &docs = s.byKind[int(NDocKind::dkBeli)];
    for (auto [from, to] : ranges(int(docs.size()), [](int) { return 1; })) {
      add("beli",
          "nofaktur,nonota,tanggal,idsupplier,idkaryawan,idgudang,idtermin,jatuhtempo,subtotal,diskpersen,disknilai,"
          "memo,iduser,tgledit,posting,pembayaran,retur",
          to - from, [&s, &docs, from = from, to = to](TRowWriter &w) {
            for (int k = from; k < to; ++k) {
              const TDoc &d = s.docs[std::size_t(docs[std::size_t(k)])];
              const QDate date = s.Date(d.day);
              // The supplier's own invoice number.
              const std::string nota = "INV/" + std::to_string(date.year()) + "/" + std::to_string(10000 + d.number);
              // The header carries no discount. posting is 1, and pembayaran and retur are 0.
              // jatuhtempo comes from DueDate at midnight, and tgledit uses the document's own
              // second of the day.
              w.BeginRow().Number("BL", s.DocNumber(d)).Comma().Quoted(nota).Comma().Date(date).Comma()
                .Int(d.partner).Comma().Int(d.idkaryawan).Comma().Int(d.idgudang).Comma().Int(d.idtermin).Comma()
                .DateTime(DueDate(d.idtermin, date), 0).Comma().Money(d.subtotal).Comma().Money(0).Comma()
                .Money(0).Comma().Quoted("").Comma().Int(d.iduser).Comma().DateTime(date, d.second).Comma()
                .Int(1).Comma().Int(0).Comma().Int(0);
              w.EndRow();
            }
          });
    }
    for (auto [from, to] : ranges(int(docs.size()), [&](int k) { return s.docs[std::size_t(docs[std::size_t(k)])].lineCount; })) {
      std::int64_t rows = 0;
      // This recomputes the same sum that ranges used, giving the exact number of detail rows this
      // chunk writes.
      for (int k = from; k < to; ++k) rows += s.docs[std::size_t(docs[std::size_t(k)])].lineCount;
      add("belidetail",
          "nofaktur,nourut,kodebarang,namabarang,qty,idsatuan,hargabeli,diskpersen,disknominal,pajakpersen,"
          "pajaknominal,hargajual,memo,hargajual_lama",
          rows, [&s, &docs, from = from, to = to](TRowWriter &w) {
            for (int k = from; k < to; ++k) {
              const TDoc &d = s.docs[std::size_t(docs[std::size_t(k)])];
              // Rows are emitted in item order, while nourut is taken from each line rather than
              // from its output position.
              for (int li : linesInKeyOrder(s, d)) {
                const TLine &l = s.lines[std::size_t(li)];
                const TItem &it = s.items[std::size_t(l.item)];
                // Quantities, prices and percentages are whole numbers scaled by MoneyUnit. The
                // discount and tax amounts come from PurchaseDiscount and PurchaseTax unscaled, so
                // those helpers must already return TMoney. hargajual is taken from l.aux.
                w.BeginRow().Number("BL", s.DocNumber(d)).Comma().Int(l.nourut).Comma().Quoted(it.kode).Comma()
                  .Quoted(it.nama).Comma().Money(TMoney(l.qty) * MoneyUnit).Comma().Int(it.idsatuan).Comma()
                  .Money(TMoney(l.price) * MoneyUnit).Comma().Money(TMoney(l.discPercent) * MoneyUnit).Comma()
                  .Money(PurchaseDiscount(l)).Comma().Money(TMoney(l.taxPercent) * MoneyUnit).Comma()
                  .Money(PurchaseTax(l)).Comma().Money(TMoney(l.aux) * MoneyUnit).Comma().Null().Comma()
                  .Money(TMoney(l.oldPrice) * MoneyUnit);
                w.EndRow();
              }
            }
          });
    }
  }

  void Sales() {
    const TShop &s = m_shop;
    // Sales invoices (JL...) sort before POS sales (JP...).
    auto sales = std::make_shared<std::vector<int>>(s.byKind[int(NDocKind::dkJual)]);
    sales->insert(sales->end(), s.byKind[int(NDocKind::dkPOS)].begin(), s.byKind[int(NDocKind::dkPOS)].end());
    const std::vector<int> &docs = *sales;
    for (auto [from, to] : ranges(int(docs.size()), [](int) { return 1; })) {
      add("jual",
          "nonota,tanggal,idkaryawan,idpelanggan,idgudang,idtermin,jatuhtempo,subtotal,diskpersen,disknilai,memo,"
          "iduser,tgledit,posting,penerimaan,retur",
          to - from, [&s, sales, from = from, to = to](TRowWriter &w) {
            const std::vector<int> &docs = *sales;
            for (int k = from; k < to; ++k) {
              const TDoc &d = s.docs[std::size_t(docs[std::size_t(k)])];
              const QDate date = s.Date(d.day);
              // POS sales take the sale date as their due date and always write a zero discount
              // percent. Both kinds write the document's disknilai.
              const bool pos = d.kind == NDocKind::dkPOS;
              TSqlText &t = w.BeginRow();
              t.Number(NumberPrefix(d.kind), s.DocNumber(d)).Comma().Date(date).Comma().Int(d.idkaryawan).Comma()
                .Int(d.partner).Comma().Int(d.idgudang).Comma().Int(d.idtermin).Comma()
                .DateTime(pos ? date : DueDate(d.idtermin, date), 0).Comma().Money(d.subtotal).Comma()
                .Money(pos ? 0 : TMoney(d.discPercent) * MoneyUnit).Comma().Money(d.disknilai).Comma();
              // The cashier screen leaves the memo at its default; the invoice screen writes its memo box.
              if (pos) t.Null();
              else t.Quoted("");
              // posting is 1, and penerimaan and retur are 0, for every sale.
              t.Comma().Int(d.iduser).Comma().DateTime(date, d.second).Comma().Int(1).Comma().Int(0).Comma().Int(0);
              w.EndRow();
            }
          });
    }
    for (auto [from, to] : ranges(int(docs.size()), [&](int k) { return s.docs[std::size_t(docs[std::size_t(k)])].lineCount; })) {
      std::int64_t rows = 0;
      for (int k = from; k < to; ++k) rows += s.docs[std::size_t(docs[std::size_t(k)])].lineCount;
      // The row count is the sum of lineCount over this range's documents, matching the lines the
      // callback writes.
      add("jualdetail", "nonota,nourut,kodebarang,namabarang,qty,idsatuan,hargajual,diskpersen,disknilai,memo", rows,
          [&s, sales, from = from, to = to](TRowWriter &w) {
            const std::vector<int> &docs = *sales;
            for (int k = from; k < to; ++k) {
              const TDoc &d = s.docs[std::size_t(docs[std::size_t(k)])];
              for (int li : linesInKeyOrder(s, d)) {
                const TLine &l = s.lines[std::size_t(li)];
                const TItem &it = s.items[std::size_t(l.item)];
                // disknilai per line comes from l.aux, and the line memo is always NULL.
                w.BeginRow().Number(NumberPrefix(d.kind), s.DocNumber(d)).Comma().Int(l.nourut).Comma()
                  .Quoted(it.kode).Comma().Quoted(it.nama).Comma().Money(TMoney(l.qty) * MoneyUnit).Comma()
                  .Int(it.idsatuan).Comma().Money(TMoney(l.price) * MoneyUnit).Comma()
                  .Money(TMoney(l.discPercent) * MoneyUnit).Comma().Money(TMoney(l.aux) * MoneyUnit).Comma().Null();
                w.EndRow();
              }
            }
          });
    }
  }

  // Pair p covers item p / 2 and warehouse p % 2 + 1. For example, p = 7 is item 3 with idgudang
  // 2. card.start holds prefix offsets, so pair p owns rows start[p] to start[p+1] of lineOf, and
  // that difference is the pair's weight.
  void StockCard() {
    const TShop &s = m_shop;
    const TStockCardIndex &card = m_card;
    for (auto [from, to] : ranges(s.Pairs(), [&](int p) { return card.start[std::size_t(p) + 1] - card.start[std::size_t(p)]; })) {
      add("kartu_stok",
          "kodebarang,idgudang,nourut,kodetransaksi,tanggal,stok_in,harga_in,stok_out,harga_out,jenistransaksi,"
          "harga_saldo,iduser",
          card.start[std::size_t(to)] - card.start[std::size_t(from)], [&s, &card, from = from, to = to](TRowWriter &w) {
            // Each callback makes its own walk and restarts it for every pair, so running totals
            // never carry across items, warehouses or chunks. This is sound because ranges never
            // splits a pair between two chunks.
            TStockCardWalk walk(s);
            for (int p = from; p < to; ++p) {
              walk.Restart();
              const TItem &it = s.items[std::size_t(p / 2)];
              for (std::int64_t k = card.start[std::size_t(p)]; k < card.start[std::size_t(p) + 1]; ++k) {
                const TLine &l = s.lines[std::size_t(card.lineOf[std::size_t(k)])];
                const TDoc &d = s.docs[std::size_t(l.doc)];
                const TStockCardRow r = walk.Next(l);
                // tanggal is the document day at midnight. The stock and price amounts come from
                // the walk already in TMoney, so they are not scaled here.
                w.BeginRow().Quoted(it.kode).Comma().Int(p % 2 + 1).Comma().Int(r.nourut).Comma()
                  .Number(NumberPrefix(d.kind), s.DocNumber(d)).Comma().DateTime(s.Date(d.day), 0).Comma()
                  .Money(r.stokIn).Comma().Money(r.hargaIn).Comma().Money(r.stokOut).Comma().Money(r.hargaOut).Comma()
                  .Int(r.jenistransaksi).Comma().Money(r.hargaSaldo).Comma().Int(d.iduser);
                w.EndRow();
              }
            }
          });
    }
  }

private:
  // Zero-row chunks are dropped, so the loader never receives an empty table chunk. The callback
  // is moved into the list.
  void add(const char *table, const char *columns, std::int64_t rows, std::function<void(TRowWriter &)> write) {
    if (rows > 0) chunks.push_back({table, columns, rows, std::move(write)});
  }

  const TShop &m_shop;
  const TStockCardIndex &m_card;
};

}  // namespace

// The order of these calls fixes the chunk order. The vector is moved out of the builder on
// return.
std::vector<TLoadChunk> ShopLoadChunks(const TShop &shop, const TStockCardIndex &card) {
  TChunks builder(shop, card);
  builder.Masters();
  builder.Items();
  builder.Purchases();
  builder.Sales();
  builder.StockCard();
  return std::move(builder.chunks);
}

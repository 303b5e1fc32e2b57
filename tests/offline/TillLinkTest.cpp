// The till between the server and selling offline: a server that stops answering takes the till
// offline within a few seconds without hanging it, the sale on the screen goes on, and once the
// server answers again the sales rung up meanwhile are sent and the till sells on the server again.

#include "tests/offline/OfflineFixture.h"

#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "documents/TillLink.h"
#include "tests/support/CutProxy.h"
#include "tests/support/SchemaFixture.h"

#include <QElapsedTimer>
#include <QThread>
#include <functional>

namespace {

// Waits up to ms for done; its last answer.
bool waitFor(const std::function<bool()> &done, int ms) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > ms) return false;
    QThread::msleep(50);
  }
  return true;
}

}  // namespace

class TillLinkTest : public OfflineFixture {
protected:
  void SetUp() override {
    for (const char *table : {"jual_offline", "shift_jual", "jual_bayar", "jualdetail", "jual", "jual_ref", "barang_stok"})
      ExecSQL(QString("delete from ") + table);
    OfflineFixture::SetUp();
    ExecSQL("insert ignore into gudang (idgudang, asalgudang) values (1, 'Toko'), (2, 'Gudang')");
    ExecSQL("insert into barang_stok values ('A', 1), ('B', 1), ('C', 1)");
    const TTestServer s = TestServer();
    m_proxy = std::make_unique<TCutProxy>(s.host, s.port);
    m_db.ConnectTimeout = 2;
    m_db.ConnectTo("127.0.0.1", m_proxy->Port(), s.user, s.password, s.database);
    m_sale = std::make_unique<TPosSale>(&m_db, m_dir.filePath("till.mdb"));
    m_sale->CreateTempTable();
    m_sale->Reset();
    m_link = std::make_unique<TTillLink>(*m_sale, &m_db, LocalFile(), "KASIR-1",
                                         TTillSync::TOptions{.intervalMs = 200, .timeoutS = 1, .catalogueMs = 500});
    ASSERT_TRUE(waitFor([&] { return m_link->Sync().State().catalogue && m_link->Sync().State().numbers > 0; }, 15000))
      << "the till's copies were not made";
  }
  void TearDown() override {
    m_link.reset();
    m_sale.reset();
    m_db.Disconnect();
    m_proxy.reset();
  }
  // A scan of code (item's code or barcode): the item found on the server or in the till's copy,
  // and its line added.
  void scan(const QString &code, const QString &item = "A") {
    const TDataBarang d = m_link->Either([&] { return GetBarang(code, 1, 1, &m_db); },
                                         [&] { return m_link->FindOffline(code); });
    ASSERT_EQ(d.kodebarang, item);
    const TPosLine line{d.kodebarang, d.nama, 1, d.idsatuan, d.satuan, d.hargajual, 0, d.totalstok};
    const auto add = [&] { return m_sale->AddLine(line); };
    m_link->Either(add, add);
  }
  // F10, and the till emptied for the next customer.
  QString pay(bool *offline) {
    TPosHeader h;
    h.idkaryawan = 0;
    h.iduser = 1;
    h.payments = {{"Tunai", 100000, {}}};
    const QString nonota = m_link->Save(h, offline);
    const auto reset = [&] { m_sale->Reset(); };
    m_link->Either(reset, reset);
    return nonota;
  }
  std::unique_ptr<TCutProxy> m_proxy;
  TOvDB m_db;
  std::unique_ptr<TPosSale> m_sale;
  std::unique_ptr<TTillLink> m_link;
};

TEST_F(TillLinkTest, ACutTakesTheTillOfflineAndItsSalesReachTheServerOnceItIsBack) {
  bool offline = true;
  scan("A");
  const QString online = pay(&offline);
  EXPECT_FALSE(offline);
  EXPECT_EQ(m_link->StatusText(), "Terhubung");

  // The cable is pulled in the middle of a sale: the next scan waits for no timeout of its own.
  scan("A");
  m_proxy->Cut(TCutProxy::NCut::BlackHole);
  QElapsedTimer clock;
  clock.start();
  scan("8990001");  // A again, by its barcode from the till's copy
  const qint64 switchMs = clock.elapsed();
  EXPECT_TRUE(m_link->Offline());
  EXPECT_LT(switchMs, 10000) << "the scan hung";  // a guard against a hang, not a speed figure
  printf("Offline after %lld ms\n", static_cast<long long>(switchMs));
  EXPECT_EQ(m_sale->LineCount(), 1);
  EXPECT_DOUBLE_EQ(m_sale->SubTotal(), 30000);  // the line rung up online went on offline
  const QString stored = pay(&offline);
  EXPECT_TRUE(offline);
  EXPECT_EQ(m_link->StatusText(), "Offline — 1 nota menunggu");
  scan("A");  // the next customer, still offline, on the screen when the server is back

  m_proxy->Restore();
  ASSERT_TRUE(waitFor([&] { return !m_link->Offline(); }, 20000)) << m_link->StatusText().toStdString();
  EXPECT_EQ(m_link->StatusText(), "Terhubung");
  EXPECT_EQ(Count("select count(*) from jual where nonota=" + QuoteText(stored) + " and subtotal=30000"), 1);
  EXPECT_EQ(Count("select count(*) from jual_offline where nonota=" + QuoteText(stored)), 1);
  // The sale on the screen is back on the server and saves there.
  const QString next = pay(&offline);
  EXPECT_FALSE(offline);
  EXPECT_EQ(Count("select count(*) from jual where subtotal=15000 and nonota=" + QuoteText(next)), 1);
  EXPECT_EQ(Count("select count(*) from jual"), 3);
  EXPECT_NE(online, stored);
  EXPECT_EQ(StokSaldoMismatches(), 0);
}

TEST_F(TillLinkTest, ARefusedConnectionAtF10StoresTheSaleOfflineInsteadOfLosingIt) {
  scan("A");
  m_proxy->Cut(TCutProxy::NCut::Refuse);
  bool offline = false;
  const QString stored = pay(&offline);
  EXPECT_TRUE(offline);
  EXPECT_FALSE(stored.isEmpty());
  m_proxy->Restore();
  ASSERT_TRUE(waitFor([&] { return !m_link->Offline(); }, 20000)) << m_link->StatusText().toStdString();
  EXPECT_EQ(Count("select count(*) from jual where nonota=" + QuoteText(stored)), 1);
  EXPECT_EQ(Count("select count(*) from jual"), 1);
}

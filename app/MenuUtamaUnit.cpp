/*
 * Builds the main window. Ribbon actions come from a static table, with the document kinds'
 * buttons expanded into it, and are placed into pages and groups. The window also holds an MDI
 * client area and a five-panel status bar that a one-second timer refreshes. Every action goes
 * through runAction: login, logout, exit and database settings are handled here, and the rest go
 * through openers registered by name. Start-up runs once after the first show. It loops over
 * loading settings, connecting and checking for program tables, asking the user to change settings
 * between passes. It then upgrades the database through AfterConnect and asks for a login. An
 * application-wide event filter turns the mouse wheel over data grids into row moves.
 */
#include "app/MenuUtamaUnit.h"

#include "app/ActionGlyphs.h"
#include "app/LoginActions.h"
#include "app/Ribbon.h"
#include "framework/ConnectionWatch.h"
#include "framework/StatusPanels.h"
#include "data/AppPaths.h"
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "documents/DocumentKinds.h"
#include "data/TypeUnit.h"
#include "ui/AppShell.h"
#include "ui/OvMessages.h"
#include "access/LoginUnit.h"
#include "schema/SchemaScripts.h"
#include "settings/SettingDBUnit.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QKeyEvent>
#include <QMdiArea>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

// Set by the constructor; the destructor clears it only while it still points at this window.
TfrmMenuUtama *frmMenuUtama = nullptr;

namespace {

// One ribbon button; an entry left all null marks where createActions expands the document kinds.
struct TActionDef {
  const char *name = nullptr;
  const char *caption = nullptr;
  const char *category = nullptr;
  const char *glyph = nullptr;
  // Read by QColor::fromRgb, which takes red, green and blue and ignores the top byte.
  QRgb tile = 0;
};

// Ribbon actions in the order of the action list; menu ids and rights are applied by SetLogin. The
// document kinds' buttons are made from their entries (TDocumentDef::button), in the order of their
// menu ids, where the row without a name is.
const TActionDef ActionDefs[] = {
  {"_Login", "Login", "1. Pengguna", "⇥", 0x2E7D32},
  {"_Logout", "Logout", "1. Pengguna", "⇤", 0xC62828},
  {"_User", "Pengguna", "1. Pengguna", "☺", 0x1565C0},
  {"_UserLevel", "Level Pengguna", "1. Pengguna", "☷", 0x1565C0},
  {"_GantiPassword", "Ganti Password", "1. Pengguna", "✱", 0x6A1B9A},
  {"_Setting", "Program", "1. Pengguna", "⚙", 0x455A64},
  {"_SettingDB", "Database", "1. Pengguna", "⛁", 0x455A64},
  {"_Keluar", "Keluar", "1. Pengguna", "✖", 0xB71C1C},
  {"_Jabatan", "Jabatan", "2. Master", "♛", 0x00838F},
  {"_Karyawan", "Karyawan", "2. Master", "☻", 0x00838F},
  {"_Pelanggan", "Pelanggan", "2. Master", "♥", 0x00838F},
  {"_Supplier", "Supplier", "2. Master", "✉", 0x00838F},
  {"_Gudang", "Gudang", "2. Master", "⌂", 0x00838F},
  {"_Termin", "Termin", "2. Master", "☎", 0x00838F},
  {"_Satuan", "Satuan", "2. Master", "⚖", 0x00838F},
  {"_Kategori", "Kategori", "2. Master", "☰", 0x00838F},
  {"_Barang", "Produk", "3. Barang", "▦", 0xEF6C00},
  {},  // the document kinds' buttons
  {"_ShiftKasir", "Shift Kasir", "4. Transaksi", "◷", 0x2E7D32},
  {"_LapRingkasan", "Ringkasan Penjualan", "5. Laporan", "∑", 0x6A1B9A},
  {"_LapLabaBarang", "Laba Kotor per Barang", "5. Laporan", "%", 0x6A1B9A},
  {"_LapTerlaris", "Terlaris / Tidak Laku", "5. Laporan", "★", 0x6A1B9A},
  {"_LapKasir", "Kasir / Bayar / Jam", "5. Laporan", "◔", 0x6A1B9A},
  {"_LapPersediaan", "Nilai Persediaan", "5. Laporan", "▤", 0x6A1B9A},
  {"_LapKartuStok", "Kartu Stok", "5. Laporan", "☰", 0x6A1B9A},
  {"_LapSaranBeli", "Saran Pembelian", "5. Laporan", "✚", 0x6A1B9A},
  {"_LapOffline", "Penjualan Offline", "5. Laporan", "⇅", 0x6A1B9A},
  {"_About", "Tentang Program", "6. Panduan", "?", 0x37474F},
};

// One group of buttons; groups naming the same page share one tab, created when that page first
// appears.
struct TGroupDef {
  const char *page;
  const char *caption;
  QStringList actions;
};

// Where the buttons sit. A document kind's button named in no group goes at the end of the group its
// entry names.
const TGroupDef RibbonLayout[] = {
  {"Akses Pengguna", "Login User", {"_Login", "_Logout"}},
  {"Akses Pengguna", "Pengaturan", {"_SettingDB", "_Setting"}},
  {"Akses Pengguna", "", {"_Keluar"}},
  {"Akses Pengguna", "Data Pengguna", {"_User", "_GantiPassword", "_UserLevel"}},
  {"Master", "Master", {"_Jabatan", "_Karyawan", "_Satuan", "_Kategori", "_Termin", "_Gudang", "_Supplier", "_Pelanggan"}},
  {"Stok Produk", "Stok Produk", {"_Barang", "_PenyesuaianStok", "_MutasiStok"}},
  {"Transaksi", "Transaksi", {"_PenjualanPOS", "_ShiftKasir", "_PenjualanBarang", "_PembelianBarang"}},
  {"Transaksi", "Retur", {"_ReturBeli", "_ReturJual"}},
  {"Laporan", "Penjualan", {"_LapRingkasan", "_LapLabaBarang", "_LapTerlaris", "_LapKasir", "_LapOffline"}},
  {"Laporan", "Persediaan", {"_LapPersediaan", "_LapKartuStok", "_LapSaranBeli"}},
  {"Panduan", "Panduan Aplikasi", {"_About"}},
};

// The document kinds in the order of their menu ids.
QVector<const TDocumentDef *> kindsByMenu() {
  // Kinds 1..DocumentKindCount, sorted by idMenu so the buttons follow the menu order.
  QVector<const TDocumentDef *> kinds;
  for (int k = 1; k <= DocumentKindCount; ++k) kinds << &DocumentDef(k);
  std::sort(kinds.begin(), kinds.end(),
            [](const TDocumentDef *a, const TDocumentDef *b) { return a->idMenu < b->idMenu; });
  return kinds;
}

// A function-local map, created on first use, so RegisterOpener can fill it before the window
// exists.
QMap<QString, TfrmMenuUtama::TOpener> &openers() {
  static QMap<QString, TfrmMenuUtama::TOpener> map;
  return map;
}

// The client area: the frame colour with the background picture centred, not stretched.
class TMdiArea : public QMdiArea {
public:
  explicit TMdiArea(QWidget *parent) : QMdiArea(parent) {
    // Without bg.jpg the picture stays null and paintEvent shows only the frame colour.
    if (QFile::exists(ImagePath + "bg.jpg")) m_bg.load(ImagePath + "bg.jpg");
    setBackground(QColor(0xC6, 0xD9, 0xEF));
  }

protected:
  void paintEvent(QPaintEvent *event) override {
    QMdiArea::paintEvent(event);
    if (m_bg.isNull()) return;
    QPainter p(viewport());
    // The picture keeps its own size, e.g. 800x600 in a 1000x700 viewport lands with its top-left
    // at (100,50); a larger picture is cut at the edges.
    QRect r(QPoint(0, 0), m_bg.size());
    r.moveCenter(viewport()->rect().center());
    p.drawPixmap(r, m_bg);
  }

private:
  QPixmap m_bg;
};

// Whether the connected database is one of this program (its numbering table exists).
bool HoldsProgramTables() {
  // Counts the tables named tempnomor in the current schema; zero means the database was not made
  // by this program.
  return GetSQLValue("select count(*) from information_schema.tables where table_schema=database() "
                     "and table_name='tempnomor'", NFieldKind::fkInteger).toLongLong() > 0;
}

}  // namespace

void TfrmMenuUtama::RegisterOpener(const QString &actionName, TOpener opener) {
  // Registering a name again replaces the earlier opener.
  openers().insert(actionName, std::move(opener));
}

TfrmMenuUtama::TfrmMenuUtama(QWidget *parent) : QMainWindow(parent) {
  frmMenuUtama = this;
  // The shell gets the action lookup, a close that the user may refuse, and a forced close; the
  // destructor hands it an empty shell again.
  SetAppShell({[this](const QString &name) { return Action(name); }, [this] { return close(); },
               [this] { CloseWithoutQuestion(); }});
  setObjectName("frmMenuUtama");
  setWindowTitle("Velmora - Menu Utama");
  QFont f("Tahoma");
  f.setPointSize(8);
  setFont(f);
  setMinimumSize(980, 680);
  SetIndonesianDateNames();

  // Actions must exist before createRibbon, which looks them up by name.
  createActions();
  m_mdi = new TMdiArea(this);
  m_mdi->setObjectName("imgBg");
  m_mdi->setViewMode(QMdiArea::SubWindowView);
  m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

  auto *central = new QWidget(this);
  auto *layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  createRibbon();
  layout->addWidget(m_ribbon);
  layout->addWidget(m_mdi, 1);
  setCentralWidget(central);
  createStatusBar();

  // The shared connection, checked while idle so that the status bar tells the truth.
  new TConnectionWatch(this);
  // The timer is only configured here; StartUp starts it.
  m_tmrMain.setObjectName("tmrMain");
  m_tmrMain.setInterval(1000);
  connect(&m_tmrMain, &QTimer::timeout, this, &TfrmMenuUtama::tmrMainTimer);
  // Installed on the application, so wheel events of every widget pass through eventFilter.
  qApp->installEventFilter(this);
}

TfrmMenuUtama::~TfrmMenuUtama() {
  qApp->removeEventFilter(this);
  if (frmMenuUtama == this) {
    frmMenuUtama = nullptr;
    SetAppShell({});
  }
}

void TfrmMenuUtama::createActions() {
  // Each action reports its own name to runAction; m_actionOrder keeps the table order that
  // Actions() returns.
  auto add = [this](const TActionDef &d) {
    auto *a = new QAction(RibbonGlyph(QString::fromUtf8(d.glyph), QColor::fromRgb(d.tile)),
                          QString::fromUtf8(d.caption), this);
    a->setObjectName(d.name);
    a->setProperty("category", QString::fromUtf8(d.category));
    const QString name = d.name;
    connect(a, &QAction::triggered, this, [this, name] { runAction(name); });
    m_actions.insert(name, a);
    m_actionOrder << name;
  };
  for (const TActionDef &d : ActionDefs) {
    if (d.name) {
      add(d);
      continue;
    }
    // The empty table row expands into one action per document kind, in menu order.
    for (const TDocumentDef *kind : kindsByMenu())
      add({kind->menuAction, kind->button.caption, kind->button.category, kind->button.glyph, kind->button.tile});
  }
  m_actions["_About"]->setShortcut(Qt::Key_F1);
  m_actions["_About"]->setShortcutContext(Qt::ApplicationShortcut);
  // Added to the window as well, so shortcuts such as F1 work wherever the focus is.
  addActions(Actions());
}

void TfrmMenuUtama::createRibbon() {
  // Copies the layout so document kinds not named in any group can be appended: each goes to the
  // end of the group whose page and caption match its entry, or to a new group at the end.
  QVector<TGroupDef> layout(std::begin(RibbonLayout), std::end(RibbonLayout));
  QStringList placed;
  for (const TGroupDef &g : layout) placed << g.actions;
  for (const TDocumentDef *kind : kindsByMenu()) {
    if (placed.contains(kind->menuAction)) continue;
    auto group = std::find_if(layout.begin(), layout.end(), [kind](const TGroupDef &g) {
      return qstrcmp(g.page, kind->button.page) == 0 && qstrcmp(g.caption, kind->button.group) == 0;
    });
    if (group == layout.end()) group = layout.insert(layout.end(), {kind->button.page, kind->button.group, {}});
    group->actions << kind->menuAction;
  }
  m_ribbon = new TRibbon(this);
  QMap<QString, int> pages;
  for (const TGroupDef &g : layout) {
    const QString page = QString::fromUtf8(g.page);
    // Tabs are created in order of first appearance, and later groups on the same page reuse that
    // tab's index.
    if (!pages.contains(page)) pages.insert(page, m_ribbon->AddPage(page));
    QList<QAction *> actions;
    for (const QString &n : g.actions) actions << m_actions[n];
    m_ribbon->AddGroup(pages[page], QString::fromUtf8(g.caption), actions);
  }
  m_ribbon->SetCurrentPage(0);
}

void TfrmMenuUtama::createStatusBar() {
  // Panels by index: 0 connection, 1 server date, 2 server time, 3 server name, 4 logged-in user,
  // as tmrMainTimer and SetLogin fill them.
  m_status = new TStatusPanels({{85, QColor(0x00, 0x00, 0x80), QColor(0x43, 0xA0, 0x47), "Terputus"},
                                {135, QColor(0x2F, 0x88, 0xA7), QColor(0xFB, 0x8C, 0x00), ""},
                                {65, QColor(0x2F, 0x88, 0xA7), QColor(0x1E, 0x88, 0xE5), ""},
                                {0, QColor(Qt::black), QColor(), ""},
                                {160, QColor(0x29, 0x47, 0x5F), QColor(0x8E, 0x24, 0xAA), "Login : "}},
                               this);
  statusBar()->addWidget(m_status, 1);
  statusBar()->setSizeGripEnabled(true);
}

QAction *TfrmMenuUtama::Action(const QString &name) const { return m_actions.value(name); }

bool TfrmMenuUtama::IsLoggedIn() const { return IsUserLoggedIn(); }

void TfrmMenuUtama::SetLogin(bool value) {
  // Delegates to ApplyLogin, writing the user text into status panel 4.
  ApplyLogin({this, [this](const QString &name) { return Action(name); },
              [this](const QString &text) { SetPanelText(4, text); }},
             value);
}

void TfrmMenuUtama::_LoginExecute() { SetLogin(ShowLogin()); }

void TfrmMenuUtama::_LogoutExecute() {
  if (Confirm("Anda yakin untuk logout?")) SetLogin(false);
}

// Table order, not the alphabetical order of the QMap.
QList<QAction *> TfrmMenuUtama::Actions() const {
  QList<QAction *> list;
  for (const QString &n : m_actionOrder) list << m_actions[n];
  return list;
}

QString TfrmMenuUtama::PanelText(int index) const { return m_status->Text(index); }
void TfrmMenuUtama::SetPanelText(int index, const QString &text) { m_status->SetText(index, text); }

void TfrmMenuUtama::runAction(const QString &name) {
  // Four actions are handled here; any other name needs a registered opener, and a missing one
  // shows an information message with the action's caption.
  if (name == "_Login") return _LoginExecute();
  if (name == "_Logout") return _LogoutExecute();
  if (name == "_Keluar") return _KeluarExecute();
  if (name == "_SettingDB") return _SettingDBExecute();
  auto it = openers().constFind(name);
  if (it == openers().constEnd()) {
    ShowInfo("Menu \"" + m_actions[name]->text() + "\" belum tersedia pada versi ini.");
    return;
  }
  (*it)();
}

void TfrmMenuUtama::tmrMainTimer() {
  // Date and time come from the server's clock, not the local one.
  SetPanelText(1, FormatDateTime("dd mmmm yyyy", OvDB->ServerTime));
  SetPanelText(2, FormatDateTime("HH:nn", OvDB->ServerTime));
  SetPanelText(0, OvDB->Connected() ? "Terhubung" : "Terputus");
  SetPanelText(3, OvDB->Connected() ? "Server: " + OvDB->ServerInUse() : QString());
  m_status->SetIconColor(0, OvDB->Connected() ? QColor(0x43, 0xA0, 0x47) : QColor(0xE5, 0x39, 0x35));
}

void TfrmMenuUtama::showEvent(QShowEvent *event) {
  QMainWindow::showEvent(event);
  // Guards against starting again each time the window is shown, for instance after being restored
  // from minimised.
  if (m_started) return;
  m_started = true;
  // Run the start-up once the window is on screen, from the event loop.
  QTimer::singleShot(0, this, [this] {
    try {
      if (!StartUp()) {
        m_askOnClose = false;
        close();
        QApplication::exit(0);
      }
    } catch (const EAbort &) {
    }
  });
}

bool TfrmMenuUtama::StartUp() {
  m_started = true;  // showing the window below must not start it a second time
  // Starts logged out, so only the always-available actions are enabled before a connection
  // exists.
  SetLogin(false);
  SetPanelText(0, "Terputus");
  tmrMainTimer();
  SetPanelText(0, "Terputus");
  SetPanelText(4, "Login : ");
  m_tmrMain.start();
  if (QScreen *screen = this->screen()) setGeometry(screen->availableGeometry());
  showMaximized();
  repaint();
  // Each pass reloads the settings and connects; a database holding program tables ends the loop,
  // otherwise the user is asked, and declining or cancelling the settings dialog also ends it.
  for (;;) {
    QString why;  // shown above the question, so that the user knows what to change
    if (OvDB->LoadDBSetting()) {
      try {
        OvDB->Connect();
      } catch (const std::exception &e) {
        why = ConnectFailureMessage(e, *OvDB);
      }
    } else {
      why = OvDB->SettingsProblem();
    }
    if (OvDB->Connected()) {
      if (HoldsProgramTables()) break;
      ShowWarning("Database \"" + OvDB->Database + "\" belum berisi tabel aplikasi.\r\n"
                  "Buat database melalui tombol \"Buat Database\" pada Setting Database.");
    }
    const QString question = "Ganti setting database kemudian mencoba terkoneksi dengan database lagi?";
    if (!Confirm(why.isEmpty() ? question : why + "\r\n\r\n" + question)) break;
    if (!ShowSettingDB()) break;
  }
  // Checked again because the loop may end by the user declining while still unconnected.
  if (!OvDB->Connected() || !HoldsProgramTables()) return false;
  tmrMainTimer();
  if (!AfterConnect()) return false;
  // A login already made, for instance through the settings dialog, is not asked for again.
  if (!IsLoggedIn()) _LoginExecute();
  return true;
}

void TfrmMenuUtama::closeEvent(QCloseEvent *event) {
  // m_askOnClose is false after CloseWithoutQuestion or a failed start, which skips the question;
  // child windows are closed before the window accepts.
  if (m_askOnClose && !Confirm("Anda yakin ingin keluar dari aplikasi?")) {
    event->ignore();
    return;
  }
  m_mdi->closeAllSubWindows();
  event->accept();
}

void TfrmMenuUtama::_KeluarExecute() { close(); }

void TfrmMenuUtama::CloseWithoutQuestion() {
  m_askOnClose = false;
  close();
}

void TfrmMenuUtama::_SettingDBExecute() {
  // Saved settings may point at another database: bring it up to this version and read its settings.
  if (ShowSettingDB() && OvDB->Connected() && HoldsProgramTables()) AfterConnect();
}

bool TfrmMenuUtama::eventFilter(QObject *watched, QEvent *event) {
  // The mouse wheel over a data grid moves the current row, one row per notch.
  if (event->type() == QEvent::Wheel) {
    auto *w = qobject_cast<QWidget *>(watched);
    // Wheel events arrive at the viewport, whose parent is the view; only views marked with the
    // dataGrid property are handled.
    auto *view = w ? qobject_cast<QAbstractItemView *>(w->parentWidget()) : nullptr;
    if (view && w == view->viewport() && view->property("dataGrid").toBool()) {
      auto *wheel = static_cast<QWheelEvent *>(event);
      // A delta below 1 (toward the user, or zero) sends Down, otherwise Up; returning true keeps
      // the view from scrolling too.
      QKeyEvent key(QEvent::KeyPress, wheel->angleDelta().y() < 1 ? Qt::Key_Down : Qt::Key_Up, Qt::NoModifier);
      QApplication::sendEvent(view, &key);
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

bool TfrmMenuUtama::AfterConnect() {
  // A database of an older version is upgraded here; one of a newer version than this program, or
  // one whose upgrade failed, is not worked on: the program stays disconnected and says why.
  try {
    // On failure the connection is dropped and the status bar refreshed to show it, and numbering
    // and settings are loaded only after success.
    ApplyKeys(OvDB);
  } catch (const std::exception &e) {
    OvDB->Disconnect();
    tmrMainTimer();
    const auto *ov = dynamic_cast<const EOvError *>(&e);
    ShowError(ov ? ov->message() : QString::fromUtf8(e.what()));
    return false;
  }
  InitTempNomor();
  LoadSetting();
  return true;
}

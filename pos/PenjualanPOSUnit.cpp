/*
 * Builds the cashier window and wires its keys and buttons to the till's parts: TTillLines for the
 * lines, TTillShift for the shift and the drawer, and TTillCheckout for payment. All of these
 * share one TPosSale and one TTillLink. The link is made before the parts because each part holds
 * a reference to it, and the destructor releases the parts before the link. A one-second timer
 * lets the link retry the server and refreshes the status line. ShowPenjualanPOS starts the sale,
 * then the shift, which can abandon the window; it then sets the employee and customer and shows
 * the window full screen, modally.
 */
#include "pos/PenjualanPOSUnit.h"

#include "data/AppPaths.h"
#include "data/DataSetQueries.h"
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "data/UserRights.h"
#include "ui/AppShell.h"
#include "framework/DBGrid.h"
#include "framework/NumberEdit.h"
#include "framework/OvComponents.h"
#include "ui/OvMessages.h"
#include "pos/PenjualanPOSHapusUnit.h"
#include "pos/TillCheckout.h"
#include "pos/TillHeldSales.h"
#include "pos/TillLines.h"
#include "pos/TillReprint.h"
#include "pos/TillShift.h"
#include "documents/LocalStore.h"
#include "documents/TillLink.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace {

// The window title, also the base of the title panel's text, to which ShowPenjualanPOS adds the
// customer's name.
const char *const Caption = "Transaksi POS";

}  // namespace

TfrmPenjualanPOS::TfrmPenjualanPOS(QObject *owner, QWidget *parent) : TfrmBase(owner, parent) {
  setObjectName("frmPenjualanPOS");
  setWindowTitle(Caption);
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  // A server that does not answer must not hold the till up: reconnecting gives up within the
  // bound the link goes offline by.
  m_connectTimeout = OvDB->ConnectTimeout;
  OvDB->ConnectTimeout = 2;
  // The link gets the sale, the shared connection, the local store file and this computer's name;
  // it must exist before the parts below take references to it.
  m_link = std::make_unique<TTillLink>(m_sale, OvDB, TLocalStore::DefaultFile(), ComputerName());
  // Recreates the connection's temporary lines table, dropping any lines left in it.
  m_sale.CreateTempTable();
  ui = BuildTillLayout(this, FormLayout());
  if (AppShell()) SetTitleAction(AppShell()->Action("_PenjualanPOS"));
  SetTitle(pnlTitle, Caption, ActionIcon("_PenjualanPOS"));
  if (QFile::exists(ImagePath + "kasir.png")) ui.JvImage1->setPixmap(QPixmap(ImagePath + "kasir.png"));
  SetGlyph(ui.btnTambah, biAdd);

  // Checkout is made last because it holds references to the lines part and the shift part.
  m_lines = std::make_unique<TTillLines>(ui, m_sale, *m_link, m_header);
  m_shift = std::make_unique<TTillShift>(ui, m_sale, *m_link);
  m_checkout = std::make_unique<TTillCheckout>(ui, m_sale, *m_link, *m_lines, m_header, *m_shift);
  bindButtons();

  tmrMain = new QTimer(this);
  tmrMain->setObjectName("tmrMain");
  tmrMain->setInterval(1000);
  connect(tmrMain, &QTimer::timeout, this, [this] {
    m_link->Offline();  // back online once the server answers and the sales rung up offline are sent
    ShowTillStatus(ui, m_link->StatusText());
  });
  // The status is shown once right away, so the line is not blank until the first tick.
  ShowTillStatus(ui, m_link->StatusText());
  tmrMain->start();
  ShowHeldCount(ui.btnPending);
  m_shift->Show();
}

TfrmPenjualanPOS::~TfrmPenjualanPOS() {
  // The parts go first because they refer to the link; the shared connection's timeout is given
  // back only after the link is gone.
  m_checkout.reset();
  m_shift.reset();
  m_lines.reset();
  m_link.reset();
  OvDB->ConnectTimeout = m_connectTimeout;
}

void TfrmPenjualanPOS::bindButtons() {
  // Every button handler runs through RunGuarded; the two valueChanged handlers below are not
  // wrapped.
  auto guarded = [](auto fn) { return [fn] { RunGuarded(fn); }; };
  connect(ui.btnTambah, &QPushButton::clicked, this, guarded([this] { m_lines->Add(); }));
  connect(ui.btnKeluar, &QPushButton::clicked, this, guarded([this] { btnCloseClick(); }));
  connect(ui.btnBaru, &QPushButton::clicked, this, guarded([this] { newSale(); }));
  connect(ui.btnHapus, &QPushButton::clicked, this, guarded([this] { removeLines(); }));
  connect(ui.btnPending, &QPushButton::clicked, this, guarded([this] { OpenHeldSales(ui, m_sale, *m_lines, *m_checkout); }));
  connect(ui.btnReprint, &QPushButton::clicked, this, guarded([this] { reprint(); }));
  connect(ui.btnBayar, &QPushButton::clicked, this, guarded([this] { m_checkout->Pay(); }));
  connect(ui.btnKasMasuk, &QPushButton::clicked, this, guarded([this] { m_shift->CashInOut(true); }));
  connect(ui.btnKasKeluar, &QPushButton::clicked, this, guarded([this] { m_shift->CashInOut(false); }));
  connect(ui.btnLaci, &QPushButton::clicked, this, guarded([this] { m_shift->OpenDrawer(); }));
  connect(ui.btnTutupShift, &QPushButton::clicked, this, guarded([this] { closeShift(); }));
  // Typing the note discount recomputes the total, and typing the cash paid is passed on to
  // checkout.
  connect(ui.edtDiskonNota, &TNumberEdit::valueChanged, this, [this] { m_lines->ShowTotal(); });
  connect(ui.edtBayar, &TNumberEdit::valueChanged, this, [this] { m_checkout->CashTyped(); });
  connect(ui.dbgTemp, &TDBGrid::rowDoubleClicked, this, guarded([this] { m_lines->StepUnit(); }));
}

void TfrmPenjualanPOS::SetEmployee(const QVariant &idkaryawan) { m_header.idkaryawan = idkaryawan; }

void TfrmPenjualanPOS::SetCustomer(const QVariant &idpelanggan) { m_header.idpelanggan = idpelanggan; }

const TShift &TfrmPenjualanPOS::CurrentShift() const { return m_shift->Current(); }

void TfrmPenjualanPOS::ResetTransaksi() { m_checkout->NextCustomer(); }

void TfrmPenjualanPOS::StartSale() {
  m_lines->ClearEntry();
  m_checkout->ClearPayment();
  m_lines->Start();
}

bool TfrmPenjualanPOS::StartShift() { return m_shift->Start(); }

void TfrmPenjualanPOS::ShowFullScreen() {
  setWindowState(Qt::WindowFullScreen);
  ui.edtKode->setFocus();
  ShowModal();
}

void TfrmPenjualanPOS::newSale() {
  // An empty sale needs no reset, and with lines on it the cashier must confirm before they are
  // discarded.
  if (m_sale.LineCount() == 0 || !Confirm("Yakin untuk memulai transaksi baru?")) return;
  ResetTransaksi();
  ui.FocusKode();
}

void TfrmPenjualanPOS::removeLines() {
  // Needs lines on the sale and the delete right on the till's menu.
  if (m_sale.LineCount() == 0 || !CekHakAkses(mnPenjualanPOS, Hak(NHakAction::haHapus))) return;
  // When RemoveOffline handles the removal, the server-side dialog is skipped; a sale left empty
  // also has its payment cleared.
  if (m_lines->RemoveOffline()) {
    if (m_sale.LineCount() == 0) m_checkout->ClearPayment();
    ui.FocusKode();
    return;
  }
  ShowPenjualanPOSHapus([this] {
    m_lines->Refresh();
    if (m_sale.LineCount() == 0) m_checkout->ClearPayment();  // every line removed: the next sale starts clean
  });
  ui.FocusKode();
}

void TfrmPenjualanPOS::reprint() {
  // ReprintOffline gives false when it did not handle the reprint, and then the list of today's
  // receipts opens.
  if (!m_checkout->ReprintOffline()) ReprintReceipt(ui);
}

void TfrmPenjualanPOS::closeShift() {
  // When the shift part's Close gives false, the till is left, which for a cashier ends the
  // program.
  if (!m_shift->Close()) leaveTill();
}

void TfrmPenjualanPOS::leaveTill() {
  // Set first so closeEvent does not ask again.
  m_closing = true;
  // For a cashier (level 2), the shell closes too, without asking its own question.
  if (CurrentUser.idlevel == 2 && AppShell()) AppShell()->CloseWithoutQuestion();
  Close();
}

void TfrmPenjualanPOS::btnCloseClick() {
  if (CurrentUser.idlevel == 2 && AppShell()) {
    // For a cashier the till is the program: leaving it ends the program.
    if (AppShell()->CloseProgram()) {
      m_closing = true;
      Close();
    }
    return;
  }
  // Other users go through closeEvent, which asks whether to leave the POS menu.
  close();
}

void TfrmPenjualanPOS::showEvent(QShowEvent *event) {
  // The whole screen, also where no window manager honours the full-screen state.
  if (QScreen *screen = this->screen()) setGeometry(screen->geometry());
  TfrmBase::showEvent(event);
}

void TfrmPenjualanPOS::closeEvent(QCloseEvent *event) {
  // When leaveTill or btnCloseClick has already set m_closing, the question is skipped.
  if (!m_closing) {
    const bool cashier = CurrentUser.idlevel == 2;
    if (!Confirm(cashier ? "Anda yakin ingin keluar dari aplikasi?" : "Anda yakin untuk keluar dari menu Penjualan POS?")) {
      event->ignore();
      return;
    }
    m_closing = true;
    // A cashier's confirmation covers leaving the whole program, so the shell closes without
    // asking again.
    if (cashier && AppShell()) AppShell()->CloseWithoutQuestion();
  }
  // The status timer stops so it no longer calls the link while the window closes.
  tmrMain->stop();
  TfrmBase::closeEvent(event);
}

bool TfrmPenjualanPOS::FormKeyPreview(QKeyEvent *event) {
  // The keypad flag is dropped so that keypad Enter and function keys count as unmodified keys.
  const auto mods = event->modifiers() & ~Qt::KeypadModifier;
  QWidget *focus = QApplication::focusWidget();
  // True when the focus sits in a child of the grid, that is, an open cell editor; the grid itself
  // does not count.
  const bool inGridEditor = focus && focus != ui.dbgTemp && ui.dbgTemp->isAncestorOf(focus);
  // Ctrl+Shift+F12 opens the receipt designer; it is checked before the no-modifier rule below,
  // which would otherwise let it through.
  if (mods == (Qt::ControlModifier | Qt::ShiftModifier) && event->key() == Qt::Key_F12) {
    DesignReceipt(ui);
    return true;
  }
  // Any other modifier combination is left to the focused widget.
  if (mods != Qt::NoModifier) return false;
  switch (event->key()) {
  case Qt::Key_F1: m_lines->Search(); return true;
  case Qt::Key_F2: newSale(); return true;
  case Qt::Key_F3: ui.dbgTemp->setFocus(); return true;
  case Qt::Key_F5: m_lines->Refresh(); return true;
  case Qt::Key_F6: removeLines(); return true;
  case Qt::Key_F7: OpenHeldSales(ui, m_sale, *m_lines, *m_checkout); return true;
  case Qt::Key_F8: reprint(); return true;
  case Qt::Key_F10: m_checkout->Pay(); return true;
  case Qt::Key_F4: m_shift->CashInOut(true); return true;
  case Qt::Key_F9: m_shift->CashInOut(false); return true;
  case Qt::Key_F11: m_shift->OpenDrawer(); return true;
  case Qt::Key_F12: closeShift(); return true;
  case Qt::Key_End:
    if (inGridEditor) return false;
    ui.edtDiskonNota->setFocus();
    return true;
  case Qt::Key_Escape:
    if (inGridEditor) return false;  // the editor drops the typed value
    // Esc on the code box means leaving the till; anywhere else it returns focus to the code box.
    if (focus == ui.edtKode) btnCloseClick();
    else ui.edtKode->setFocus();
    return true;
  case Qt::Key_Return:
  case Qt::Key_Enter:
    if (inGridEditor) return false;  // the editor keeps the typed value
    enterOn(focus);
    return true;
  default:
    return false;
  }
}

void TfrmPenjualanPOS::enterOn(QWidget *focus) {
  if (focus == ui.edtKode) {
    m_lines->Scan();
  } else if (focus == ui.edtQty) {
    ui.edtTersedia->setFocus();
  } else if (focus == ui.edtBayar || focus == ui.edtKembali) {
    ui.btnBayar->setFocus();
  } else if (auto *button = qobject_cast<QAbstractButton *>(focus)) {
    button->click();
  } else if (focus == ui.dbgTemp) {
    // The columns Enter moves to in the grid: 0 to 1, 1 to 3, 2 to 3 and 3 to 4. Columns 4 and 5
    // send focus back to the code box, and any other column (or -1 with none) goes to 0. The row
    // is kept, clamped to 0 when no row is current.
    static const int next[] = {1, 3, 3, 4};
    const int column = ui.dbgTemp->currentIndex().column();
    if (column == 4 || column == 5) ui.edtKode->setFocus();
    else ui.dbgTemp->setCurrentIndex(ui.dbgTemp->model()->index(std::max(0, ui.dbgTemp->currentIndex().row()),
                                                                column >= 0 && column < 4 ? next[column] : 0));
  } else {
    // Enter in any other field moves on to the next control.
    SelectNext(focus);
  }
}

void ShowPenjualanPOS() {
  // Needs the status right on the till's menu.
  if (!CekHakAkses(mnPenjualanPOS, Hak(NHakAction::haStatus)))
    ShowError("Anda tidak diperkenankan mengakses menu ini", true);
  // A cashier screen that is already open is closed before the new one is made.
  CloseFormsByClass("TfrmPenjualanPOS", qApp, false);
  auto *form = new TfrmPenjualanPOS(qApp);
  try {
    // StartSale runs before StartShift; a cancelled float deletes the window without ever showing
    // it.
    form->StartSale();
    if (!form->StartShift()) {
      form->deleteLater();
      return;
    }
    // The user's employee id, checked to exist; a missing row gives 0 through NullToDefault.
    const QVariant employee = GetSQLValue("select idkaryawan from karyawan where idkaryawan=" +
                                          QString::number(CurrentUser.idkaryawan));
    form->SetEmployee(NullToDefault(employee, 0));
    // Customer 1 is the general customer; when that row is missing, the header's customer is null
    // and the title gets an empty name.
    auto customer = OpenQuery("select idpelanggan, nama from pelanggan where idpelanggan=1");
    form->SetCustomer(customer->IsEmpty() ? QVariant() : customer->Value("idpelanggan"));
    form->SetTitle(form->pnlTitle, form->windowTitle() + " (" + customer->AsString("nama") + ")",
                   form->TitleAction() ? form->TitleAction()->icon() : QIcon());
    // A missing shop warehouse only warns here; TPosSale::Validate refuses the save later.
    if (GetSQLValue("select count(*) from gudang where idgudang=1", NFieldKind::fkInteger).toLongLong() == 0)
      ShowWarning("Gudang toko (kode 1) belum ada: penjualan belum dapat disimpan.\r\n"
                  "Tambahkan gudang pada menu Master > Gudang.");
    form->ShowFullScreen();
  } catch (const EAbort &) {
  } catch (const std::exception &e) {
    // Any other failure while opening is shown as a database error.
    ShowDBError(e);
  }
  // However the steps above ended, a window that is still visible is closed.
  if (form->isVisible()) form->Close();
}

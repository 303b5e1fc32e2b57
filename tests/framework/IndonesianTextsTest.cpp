// Qt's own widgets and the program's message boxes speak Indonesian.
#include "data/OvDBModule.h"
#include "ui/OvMessages.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Leaves out buttons that the box keeps hidden.
QStringList buttonTexts(QWidget *w) {
  QStringList texts;
  for (auto *b : w->findChildren<QAbstractButton *>())
    if (b->isVisibleTo(w)) texts << b->text();
  return texts;
}

// Runs a message-box call of the program with the real dialog presenter, reads the box and
// presses its default button.
struct TShownBox {
  QString title, heading, body, detail;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QStringList buttons;
};
TShownBox showAndRead(const std::function<void()> &call, bool pressNo = false) {
  TShownBox shown;
  // nullptr switches to the real dialog presenter; the previous presenter is kept and put back
  // after the call, so later tests get their own back.
  auto previous = SetMessagePresenter(nullptr);
  // Registered before call(), because call() blocks inside the modal box until the handler clicks
  // a button.
  WhenModal([&](QWidget *modal) {
    auto *box = qobject_cast<QMessageBox *>(modal);
    ASSERT_NE(box, nullptr);
    shown.title = box->windowTitle();
    shown.heading = box->text();
    shown.body = box->informativeText();
    shown.detail = box->detailedText();
    shown.icon = box->icon();
    shown.buttons = buttonTexts(box);
    SaveScreenshot(box, "message-box-" + box->windowTitle().toLower());
    QAbstractButton *button = nullptr;
    for (QAbstractButton *b : box->buttons()) {
      const QMessageBox::ButtonRole role = box->buttonRole(b);
      // Picks the last button with the No role when pressNo is set, and otherwise the last button
      // with the Yes or Accept role.
      if (pressNo ? role == QMessageBox::NoRole : role == QMessageBox::YesRole || role == QMessageBox::AcceptRole)
        button = b;
    }
    ASSERT_NE(button, nullptr);
    button->click();
  });
  call();
  SetMessagePresenter(previous);
  return shown;
}

}  // namespace

// Qt's standard buttons come out translated; Ok stays "OK".
TEST(IndonesianTexts, StandardButtonsOfQt) {
  QMessageBox box;
  box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel |
                         QMessageBox::Save | QMessageBox::Close);
  EXPECT_EQ(box.button(QMessageBox::Yes)->text(), "&Ya");
  EXPECT_EQ(box.button(QMessageBox::No)->text(), "&Tidak");
  EXPECT_EQ(box.button(QMessageBox::Ok)->text(), "OK");
  EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), "Batal");
  EXPECT_EQ(box.button(QMessageBox::Save)->text(), "Simpan");
  EXPECT_EQ(box.button(QMessageBox::Close)->text(), "Tutup");
  QDialogButtonBox strip(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  EXPECT_EQ(strip.button(QDialogButtonBox::Cancel)->text(), "Batal");
}

TEST(IndonesianTexts, FileDialogIsQtsOwnAndTranslated) {
  // Without this attribute a native dialog would be shown, which has none of the named labels read
  // below.
  EXPECT_TRUE(QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs));
  QFileDialog dialog(nullptr, "Simpan", QDir::tempPath());
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.show();
  // Processing events lets the dialog build and lay out its children before the screenshot and the
  // lookups.
  QCoreApplication::processEvents();
  SaveScreenshot(&dialog, "file-dialog");
  auto label = [&](const char *name) {
    auto *l = dialog.findChild<QLabel *>(name);
    return l ? l->text() : QString("<none>");
  };
  EXPECT_EQ(label("lookInLabel"), "Cari di:");
  EXPECT_EQ(label("fileNameLabel"), "&Nama file:");
  EXPECT_EQ(label("fileTypeLabel"), "Jenis file:");
  auto *buttons = dialog.findChild<QDialogButtonBox *>("buttonBox");
  ASSERT_NE(buttons, nullptr);
  EXPECT_EQ(buttons->button(QDialogButtonBox::Save)->text(), "&Simpan");
  EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), "Batal");
  dialog.close();
}

TEST(IndonesianTexts, EditContextMenu) {
  QLineEdit edit("teks");
  std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
  QStringList texts;
  for (QAction *a : menu->actions())
    if (!a->isSeparator()) texts << a->text().section('\t', 0, 0);
  EXPECT_TRUE(texts.contains("&Salin")) << texts.join('|').toStdString();
  EXPECT_TRUE(texts.contains("&Tempel")) << texts.join('|').toStdString();
  EXPECT_TRUE(texts.contains("Pilih Semua")) << texts.join('|').toStdString();
}

// Each kind of message: its title, the same title in the box's body (no title bar without a window
// manager), the icon that fits, and Indonesian buttons.
TEST(IndonesianTexts, MessageBoxesSayWhatTheyAre) {
  struct Case {
    std::function<void()> call;
    QString title;
    QMessageBox::Icon icon;
    QStringList buttons;
  } cases[] = {
      {[] { ShowInfo("Data telah disimpan."); }, "Informasi", QMessageBox::Information, {"OK"}},
      {[] { ShowWarning("Qty melebihi stok penjualan"); }, "Peringatan", QMessageBox::Warning, {"OK"}},
      {[] { ShowError("Gagal"); }, "Kesalahan", QMessageBox::Critical, {"OK"}},
      {[] { Confirm("Lanjutkan?"); }, "Konfirmasi", QMessageBox::Question, {"&Ya", "&Tidak"}},
  };
  for (const Case &c : cases) {
    TShownBox shown = showAndRead(c.call);
    EXPECT_EQ(shown.title, c.title);
    // The heading must repeat the title, because the title is the only place the kind of message
    // is named when no title bar is shown.
    EXPECT_EQ(shown.heading, c.title);
    EXPECT_FALSE(shown.body.isEmpty());
    EXPECT_EQ(shown.icon, c.icon) << c.title.toStdString();
    for (const QString &b : c.buttons) EXPECT_TRUE(shown.buttons.contains(b)) << shown.buttons.join('|').toStdString();
  }
}

TEST(IndonesianTexts, ConfirmAnswers) {
  bool answer = false;
  // Yes makes Confirm return true; pressing No makes it return false.
  showAndRead([&] { answer = Confirm("Lanjutkan?"); });
  EXPECT_TRUE(answer);
  showAndRead([&] { answer = Confirm("Lanjutkan?"); }, true);
  EXPECT_FALSE(answer);
}

// A database error reads Indonesian first; the server's text is only the folded detail.
TEST(IndonesianTexts, DatabaseErrorShowsServerTextAsDetail) {
  // Server error 1062 must show the Indonesian text as the body and keep the server's message only
  // in the details, behind their button.
  EDatabaseError error(1062, "Duplicate entry 'A' for key 'kode'");
  TShownBox shown = showAndRead([&] { ShowDBError(error); });
  EXPECT_EQ(shown.body, "Terjadi duplikasi data");
  EXPECT_TRUE(shown.detail.contains("Duplicate entry 'A' for key 'kode'")) << shown.detail.toStdString();
  EXPECT_TRUE(shown.buttons.contains("Tampilkan Rincian...")) << shown.buttons.join('|').toStdString();
}

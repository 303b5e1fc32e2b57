/*
 * Builds the about dialog: the application icon, name and a description, plus the program version
 * and the connected database with its server version. OK is the only button, and closing fades the
 * window out in a local event loop before the dialog's own done runs.
 */
#include "framework/AboutUnit.h"

#include "data/OvDBModule.h"
#include "framework/Panel.h"

#include <QApplication>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Uses the application's window icon at 64 px; with none set, paints a rounded square with a
// letter instead.
QPixmap appIcon() {
  const QIcon icon = QApplication::windowIcon();
  if (!icon.isNull()) return icon.pixmap(64, 64);
  QPixmap pm(64, 64);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(QColor(229, 117, 51));
  p.setPen(Qt::NoPen);
  p.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
  QFont f("DejaVu Sans");
  f.setBold(true);
  f.setPixelSize(40);
  p.setFont(f);
  p.setPen(QColor(241, 236, 61));
  p.drawText(QRect(0, 0, 64, 64), Qt::AlignCenter, "V");
  return pm;
}

}  // namespace

TfrmAbout::TfrmAbout(QObject *owner, QWidget *parent) : TfrmDialog(owner, parent) {
  setObjectName("frmAbout");
  setWindowTitle("Tentang Program");
  btnBatal->hide();
  auto *layout = new QHBoxLayout(pnlData);
  layout->setContentsMargins(16, 16, 16, 16);
  layout->setSpacing(16);
  imgAppIcon = new QLabel(pnlData);
  imgAppIcon->setObjectName("imgAppIcon");
  imgAppIcon->setPixmap(appIcon());
  imgAppIcon->setAlignment(Qt::AlignTop);
  auto *text = new QVBoxLayout;
  lblAppName = new QLabel(QApplication::applicationDisplayName(), pnlData);
  lblAppName->setObjectName("lblAppName");
  QFont f = lblAppName->font();
  f.setPixelSize(22);
  f.setBold(true);
  lblAppName->setFont(f);
  lblKeterangan = new QLabel("Program back-office dan kasir (POS) untuk toko.", pnlData);
  lblKeterangan->setObjectName("lblKeterangan");
  lblKeterangan->setWordWrap(true);
  QString database = "Database: tidak terhubung";
  // Asked only while connected; if the query throws, the text still reads as not connected,
  // because the assignment never happens.
  if (OvDB && OvDB->Connected()) {
    try {
      database = "Database: " + OvDB->Database + " (server " +
                 GetSQLValue("select version()", NFieldKind::fkString).toString() + ")";
    } catch (const std::exception &) {
      // The server went away just now: the box still opens.
    }
  }
  lblVersi = new QLabel("Versi program: " + ProgramVersion() + "\n" + database, pnlData);
  lblVersi->setObjectName("lblVersi");
  lblVersi->setWordWrap(true);
  // Selectable, so the version and database line can be copied.
  lblVersi->setTextInteractionFlags(Qt::TextSelectableByMouse);
  lblVersi->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  text->addWidget(lblAppName);
  text->addWidget(lblKeterangan);
  text->addWidget(lblVersi, 1);
  layout->addWidget(imgAppIcon);
  layout->addLayout(text, 1);
}

void TfrmAbout::done(int result) {
  // done can be called again while the fade's loop runs, for instance by a second close; this
  // guard lets only one fade happen.
  if (m_fading) return;
  m_fading = true;
  // Fade out: 5 less opacity every 15 ms, the user interface kept alive in between.
  QEventLoop loop;
  QTimer step;
  // From 255 down to 0 in steps of 5 is 51 steps, about 765 ms at 15 ms each.
  int opacity = 255;
  connect(&step, &QTimer::timeout, &loop, [&] {
    opacity -= 5;
    ++m_fadeSteps;
    setWindowOpacity(opacity / 255.0);
    if (opacity <= 0) loop.quit();
  });
  // A hidden window skips the fade and closes at once.
  if (isVisible()) {
    step.start(15);
    loop.exec();
  }
  TfrmDialog::done(result);
}

QString ProgramVersion() { return QStringLiteral(VELMORA_VERSION); }

void ShowAbout() {
  // Owned by the application object and shown modally, so the call blocks until the box closes.
  auto *about = new TfrmAbout(qApp);
  about->ShowModal();
}

/*
 * Builds the main window's ribbon: a tab bar above a stack of pages, kept in step by tab index.
 * AddPage adds a tab and a page together, so a tab's index is also its page's index. AddGroup then
 * fills a page with a framed column: a row of tool buttons, one per action, and the group's
 * caption underneath.
 */
#include "app/Ribbon.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The group and caption selectors match the object names AddGroup sets, so renaming either name
// loses that styling.
const char *const RibbonStyle = R"(
TRibbon { background: #333333; }
QTabBar { background: #333333; }
QTabBar::tab { background: #E57533; color: black; font-weight: bold; height: 32px; min-width: 110px;
  padding: 0 14px; margin: 6px 2px 0 2px; border-top-left-radius: 5px; border-top-right-radius: 5px; }
QTabBar::tab:selected { background: #F28C4E; }
QTabBar::tab:hover { background: #F5A06C; }
QStackedWidget { background: #333333; border-top: 2px solid #F28C4E; }
QFrame#ribbonGroup { border-right: 1px solid #555555; }
QLabel#ribbonGroupCaption { color: #D8D8D8; }
QToolButton { color: #F2F2F2; background: transparent; border: 1px solid transparent; border-radius: 4px;
  padding: 3px 6px; min-width: 64px; }
QToolButton:hover { background: #4A4A4A; border-color: #E57533; }
QToolButton:pressed { background: #E57533; color: black; }
QToolButton:disabled { color: #7A7A7A; }
)";

}  // namespace

TRibbon::TRibbon(QWidget *parent) : QWidget(parent), m_tabs(new QTabBar(this)), m_pages(new QStackedWidget(this)) {
  setObjectName("pagerMenu");
  // A plain QWidget subclass paints its style-sheet background only with this attribute.
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(RibbonStyle);
  m_tabs->setDrawBase(false);
  m_tabs->setExpanding(false);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto *tabRow = new QHBoxLayout;
  tabRow->setContentsMargins(6, 0, 6, 0);
  tabRow->addWidget(m_tabs);
  tabRow->addStretch();
  layout->addLayout(tabRow);
  layout->addWidget(m_pages);
  m_tabs->setMinimumHeight(40);
  // This works only because every AddPage call adds its tab and its page at the same index.
  connect(m_tabs, &QTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);
}

int TRibbon::AddPage(const QString &caption) {
  auto *page = new QWidget;
  auto *row = new QHBoxLayout(page);
  row->setContentsMargins(4, 4, 4, 2);
  row->setSpacing(0);
  // The stretch stays last, so AddGroup inserts before it. For example, a page holding two groups
  // has three items, and a third group goes in at index 2.
  row->addStretch();
  m_pages->addWidget(page);
  return m_tabs->addTab(caption);
}

void TRibbon::AddGroup(int page, const QString &caption, const QList<QAction *> &actions) {
  auto *group = new QFrame;
  group->setObjectName("ribbonGroup");
  auto *column = new QVBoxLayout(group);
  column->setContentsMargins(6, 2, 6, 2);
  column->setSpacing(2);
  auto *buttons = new QHBoxLayout;
  buttons->setSpacing(2);
  for (QAction *a : actions) {
    auto *b = new QToolButton;
    b->setObjectName("btn" + a->objectName());
    // The button takes its text, icon and enabled state from the action, so enabling an action by
    // user rights also enables its button.
    b->setDefaultAction(a);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setIconSize(QSize(32, 32));
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRaise(true);
    buttons->addWidget(b);
  }
  column->addLayout(buttons);
  auto *label = new QLabel(caption);
  label->setObjectName("ribbonGroupCaption");
  label->setAlignment(Qt::AlignCenter);
  column->addWidget(label);
  // The cast relies on the page's layout being the row AddPage made, so the page must be an index
  // AddPage returned.
  auto *row = static_cast<QHBoxLayout *>(m_pages->widget(page)->layout());
  row->insertWidget(row->count() - 1, group);
}

void TRibbon::SetCurrentPage(int page) { m_tabs->setCurrentIndex(page); }
int TRibbon::CurrentPage() const { return m_tabs->currentIndex(); }
int TRibbon::PageCount() const { return m_tabs->count(); }
QString TRibbon::PageCaption(int page) const { return m_tabs->tabText(page); }

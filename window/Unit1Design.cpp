// The window's design: every control's place, size, text, font, colour and default, the menu, the
// timers, the focus order and the resizing rules. The window is laid out in pixels and not rescaled.

#include "window/Anchors.h"
#include "window/DesignFonts.h"
#include "window/PanelWidget.h"
#include "window/Unit1.h"
#include "window/platform/Timer.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>

namespace {

// The client area's size in pixels; the window adds the menu bar's height to it.
constexpr int kClientWidth = 730;
constexpr int kClientHeight = 527;

const QColor kPaleGreen(204, 255, 170); // 11206604 as the board stores colours
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
const QColor kPurple(128, 0, 128);

// Panel n sits in column n % 5 and row n / 5, so panel 7 is at left 280 and top 96, 145 by 89.
// Each cell reaches one pixel past the start of the next, so neighbouring single-line borders
// share a line.
constexpr int kColumnLefts[] = {8, 144, 280, 424, 568};
constexpr int kColumnWidths[] = {137, 137, 145, 145, 145};
constexpr int kRowTops[] = {8, 96, 184, 272, 360};
constexpr int kRowHeight = 89;

// Sets any palette role, not only text colours: BuildDesign also uses it for the client's
// background.
void SetTextColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

QLabel* MakeLabel(const QString& name, const QString& caption, const QRect& place, QWidget* parent) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    // Plain text keeps a caption from being read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFont(window::DesignFont(13));
    label->setGeometry(place);
    return label;
}

QComboBox* MakeComboBox(const QString& name, const QStringList& items, const QString& text,
                        const QRect& place, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert); // typed text is used, never added to the list
    combo->setMaxVisibleItems(8);
    combo->addItems(items);
    // indexOf gives -1 for a text not in the list, which leaves nothing selected and the edit
    // empty; "3" is item 1 of the counts 2 … 20.
    combo->setCurrentIndex(static_cast<int>(items.indexOf(text)));
    combo->setGeometry(place);
    return combo;
}

QCheckBox* MakeCheckBox(const QString& name, const QString& caption, const QColor& colour, bool checked,
                        const QRect& place, QWidget* parent) {
    auto* check = new QCheckBox(caption, parent);
    check->setObjectName(name);
    check->setFont(window::DesignFont(13));
    // WindowText colours the check box's caption.
    SetTextColour(check, QPalette::WindowText, colour);
    check->setChecked(checked);
    check->setGeometry(place);
    return check;
}

// Text is hidden and the bar takes no focus, so it only shows a position.
QProgressBar* MakeProgressBar(const QString& name, int maximum, const QRect& place, QWidget* parent) {
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(name);
    bar->setRange(0, maximum);
    bar->setValue(0);
    bar->setTextVisible(false);
    bar->setFocusPolicy(Qt::NoFocus);
    bar->setGeometry(place);
    return bar;
}

// A static text: its text centred at the top, a sunken border, the score line's 20-pixel bold font.
QLabel* MakeStaticText(const QString& name, const QString& caption, const QColor& colour, const QRect& place,
                       QWidget* parent) {
    auto* text = new QLabel(caption, parent);
    text->setObjectName(name);
    text->setTextFormat(Qt::PlainText);
    text->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    text->setLineWidth(1);
    text->setIndent(0); // a framed label would otherwise push its text half an "x" away from the top
    text->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    text->setFont(window::DesignFont(20, QFont::Bold));
    SetTextColour(text, QPalette::WindowText, colour);
    text->setGeometry(place);
    return text;
}

QString PanelName(int panel) {
    // Must build the same names PanelNamed looks for, since the window finds its panels only by
    // name.
    return QStringLiteral("Panel%1").arg(panel);
}

} // namespace

void TForm1::BuildDesign() {
    setWindowTitle(QStringLiteral("Orvantel"));

    // The top row and the board lie on this central widget, whose filled background paints the
    // pale green set as its Window colour.
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("Form1Client"));
    client->setAutoFillBackground(true);
    SetTextColour(client, QPalette::Window, kPaleGreen);
    client->setFont(window::DesignFont(16));
    client->resize(kClientWidth, kClientHeight);
    setCentralWidget(client);

    // The order matters: BuildBoard needs pnParent from BuildTopRow, the resize below needs
    // MainMenu1 from BuildMenu, and SetFocusOrder needs the controls.
    BuildTopRow(client);
    BuildBoard();
    BuildMenu();
    BuildTimers();
    SetFocusOrder();

    // The menu bar lies above the client area, as on the system the window was designed for.
    resize(kClientWidth, kClientHeight + MainMenu1->sizeHint().height());
    // This is the design position; KeepOnAScreen in FormCreate may move the window again.
    move(kDesignPosition);
}

void TForm1::BuildTopRow(QWidget* client) {
    // ProgressBar1 runs 7 pixels high along the top of the client and starts hidden;
    // SetProgressVisible shows it.
    ProgressBar1 = MakeProgressBar(QStringLiteral("ProgressBar1"), 10, {0, 0, 730, 7}, client);
    ProgressBar1->setVisible(false);

    Label1 = MakeLabel(QStringLiteral("Label1"), QStringLiteral("表示数"), {16, 13, 39, 13}, client);
    QStringList counts;
    // Nineteen items, "2" … "20".
    for (int count = 2; count <= 20; ++count) {
        counts.append(QString::number(count));
    }
    cmbMax = MakeComboBox(QStringLiteral("cmbMax"), counts, QStringLiteral("3"), {64, 8, 49, 24}, client);
    Label2 = MakeLabel(QStringLiteral("Label2"), QStringLiteral("表示時間"), {120, 13, 52, 13}, client);
    // Thirteen look times from "0.1" to "3.0"; "0.5" is item 4.
    cmbLookTime = MakeComboBox(
        QStringLiteral("cmbLookTime"),
        {"0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1.0", "1.5", "2.0", "3.0"},
        QStringLiteral("0.5"), {176, 8, 57, 24}, client);
    Label3 = MakeLabel(QStringLiteral("Label3"), QStringLiteral("秒"), {236, 13, 13, 13}, client);

    // Three options start checked and chkSound starts unchecked; these are the states before
    // FormCreate loads the settings.
    chkStart1 = MakeCheckBox(QStringLiteral("chkStart1"), QStringLiteral("１から"), kBlue, true,
                             {256, 13, 57, 17}, client);
    chkAfterimage = MakeCheckBox(QStringLiteral("chkAfterimage"), QStringLiteral("ポジション残影"), kPurple,
                                 true, {328, 13, 113, 17}, client);
    chkNoMiss = MakeCheckBox(QStringLiteral("chkNoMiss"), QStringLiteral("間違いを許さない"), kRed, true,
                             {448, 13, 121, 17}, client);
    chkSound = MakeCheckBox(QStringLiteral("chkSound"), QStringLiteral("案内音"), kBlue, false,
                            {576, 13, 65, 17}, client);

    cmdStart = new QPushButton(QStringLiteral("Start"), client);
    cmdStart->setObjectName(QStringLiteral("cmdStart"));
    // Off, so gaining focus does not make the button a default button.
    cmdStart->setAutoDefault(false);
    cmdStart->setFont(window::DesignFont(16, QFont::Bold));
    SetTextColour(cmdStart, QPalette::ButtonText, kBlue);
    cmdStart->setGeometry(648, 8, 75, 25);

    auto* clientAnchors = new window::Anchors(client, 0);
    clientAnchors->AlignTop(ProgressBar1);
    // Border None: pnParent shows only its bevel around the board.
    pnParent = new window::PanelWidget(QStringLiteral("pnParent"), window::PanelWidget::Border::None, client);
    pnParent->SetColor(kPaleGreen);
    // pnParent fills the client below the top row, from y 32 to 525, in the client's green, so the
    // board's gaps match the background.
    pnParent->setGeometry(0, 32, 729, 493);
    clientAnchors->Hold(pnParent, window::Anchors::Edge::Right | window::Anchors::Edge::Bottom);
}

void TForm1::BuildBoard() {
    // One white panel for each of the game's PanelCount cells, each with a single-line border and
    // the 60 design font for its caption.
    for (int panel = 0; panel < game::PanelCount; ++panel) {
        auto* cell =
            new window::PanelWidget(PanelName(panel), window::PanelWidget::Border::SingleLine, pnParent);
        cell->SetColor(Qt::white);
        cell->setFont(window::DesignFont(60));
        cell->setGeometry(kColumnLefts[panel % 5], kRowTops[panel / 5], kColumnWidths[panel % 5], kRowHeight);
    }

    // lblLimit starts empty at 4 by 4; SizeToText fits it to each caption the game sets.
    lblLimit = MakeStaticText(QStringLiteral("lblLimit"), QString(), kRed, {56, 456, 4, 4}, pnParent);
    lblScoreInfo = MakeStaticText(QStringLiteral("lblScoreInfo"), QStringLiteral("TotalScore"), kBlue,
                                  {472, 456, 113, 20}, pnParent);
    lblTotalScore = MakeStaticText(QStringLiteral("lblTotalScore"), QStringLiteral(" "), kBlue,
                                   {584, 456, 129, 20}, pnParent);
    // ProgressBar2 counts 0 … 25 along the board's bottom, on rows 485 to 491 of pnParent's 493.
    ProgressBar2 = MakeProgressBar(QStringLiteral("ProgressBar2"), 25, {1, 485, 727, 7}, pnParent);

    boardAnchors_ = new window::Anchors(pnParent, 1);
    for (QLabel* text : {lblLimit, lblScoreInfo, lblTotalScore}) {
        boardAnchors_->Hold(text, window::Anchors::Edge::Bottom);
    }
    boardAnchors_->AlignBottom(ProgressBar2);
}

void TForm1::BuildMenu() {
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    // setMenuBar hands the bar to the main window, which places it outside the central widget.
    setMenuBar(MainMenu1);

    // Each caption carries an "&" mnemonic for its letter.
    mnuFile = MainMenu1->addMenu(QStringLiteral("ファイル（&F）"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuEND = mnuFile->addAction(QStringLiteral("終了（&E）"));
    mnuEND->setObjectName(QStringLiteral("mnuEND"));

    mnuHelp = MainMenu1->addMenu(QStringLiteral("ヘルプ(&H)"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    mnuUse = mnuHelp->addAction(QStringLiteral("使い方（&U）"));
    mnuUse->setObjectName(QStringLiteral("mnuUse"));
    mnuThisFolder = mnuHelp->addAction(QStringLiteral("このソフトのフォルダー（&O）"));
    mnuThisFolder->setObjectName(QStringLiteral("mnuThisFolder"));
}

void TForm1::BuildTimers() {
    // The window owns the timers. They must exist before ConnectEvents connects their Tick
    // signals, and the constructor runs ConnectEvents only after BuildDesign.
    tmrStartCount = new platform::Timer(QStringLiteral("tmrStartCount"), 200, this);
    tmrClearWhite = new platform::Timer(QStringLiteral("tmrClearWhite"), 500, this);
    tmrRestart = new platform::Timer(QStringLiteral("tmrRestart"), 700, this);
    tmrEndTimer = new platform::Timer(QStringLiteral("tmrEndTimer"), 1000, this);
    tmrLimit = new platform::Timer(QStringLiteral("tmrLimit"), 1000, this);
}

void TForm1::SetFocusOrder() {
    // Tab order follows this list, linked pair by pair: seven controls and six links, from cmbMax
    // to cmdStart.
    QWidget* const order[] = {cmbMax, cmbLookTime, chkStart1, chkAfterimage, chkNoMiss, chkSound, cmdStart};
    for (std::size_t index = 1; index < std::size(order); ++index) {
        setTabOrder(order[index - 1], order[index]);
    }
}

/*
 * Gives the main window its behaviour. The constructor builds the design, connects each control,
 * timer and menu item to its handler, and then runs FormCreate; the handlers pass the events on to
 * the game engine. The settings and the game reach the controls through the two window interfaces,
 * which map each enumerator to its control and convert each text between Shift-JIS and Unicode at
 * the call. FormCreate must fill Panels before the engine can address the board, and closing saves
 * the settings through the close query.
 */
#include "window/Unit1.h"

#include "window/Anchors.h"
#include "window/AppPaths.h"
#include "window/ExceptionBox.h"
#include "window/MessageBoxes.h"
#include "window/PanelWidget.h"
#include "window/ShiftJis.h"
#include "window/WindowPlacement.h"
#include "window/commands/HelpCommands.h"
#include "window/commands/LinuxCommandPlatform.h"
#include "window/platform/Sounds.h"
#include "window/platform/Timer.h"

#include <algorithm>

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTime>

// Set by the constructor before anything is built, and cleared by the destructor only while it
// still points at that window.
TForm1* Form1 = nullptr;

namespace {

// Colours arrive as the board stores them, 0x00BBGGRR.
QColor ToQColor(game::Colour colour) {
    // Example: 0xAAFFCC, the board's pale green, gives red 0xCC (204), green 0xFF (255) and blue
    // 0xAA (170).
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

// A fresh command platform for each menu command, given a callback that processes pending events.
commands::LinuxCommandPlatform DesktopCommands() {
    return commands::LinuxCommandPlatform([] { QCoreApplication::processEvents(); });
}

} // namespace

TForm1::TForm1(QWidget* Owner) : QMainWindow(Owner) {
    Form1 = this;
    // A failure while building or connecting leaves no global pointer to a window that never
    // finished; the exception goes on to the caller.
    try {
        BuildDesign();
        ConnectEvents();
    } catch (...) {
        Form1 = nullptr;
        throw;
    }
    // FormCreate runs only after the events are connected; whatever it throws is shown, and the
    // constructor still completes.
    window::ShowingExceptions([this] { FormCreate(this); });
}

TForm1::~TForm1() {
    if (Form1 == this) {
        Form1 = nullptr;
    }
}

void TForm1::ConnectEvents() {
    // Each lambda passes the control as the Sender the handlers take; the window is the context,
    // so the connections end with it.
    connect(cmdStart, &QPushButton::clicked, this, [this] { cmdStartClick(cmdStart); });
    for (int panel = 0; panel < game::PanelCount; ++panel) {
        // Clicked already carries the panel, so it goes straight to PanelClick.
        connect(PanelNamed(panel), &window::PanelWidget::Clicked, this, &TForm1::PanelClick);
    }
    connect(tmrStartCount, &platform::Timer::Tick, this, [this] { tmrStartCountTimer(tmrStartCount); });
    connect(tmrClearWhite, &platform::Timer::Tick, this, [this] { tmrClearWhiteTimer(tmrClearWhite); });
    connect(tmrRestart, &platform::Timer::Tick, this, [this] { tmrRestartTimer(tmrRestart); });
    connect(tmrEndTimer, &platform::Timer::Tick, this, [this] { tmrEndTimerTimer(tmrEndTimer); });
    connect(tmrLimit, &platform::Timer::Tick, this, [this] { tmrLimitTimer(tmrLimit); });
    connect(mnuEND, &QAction::triggered, this, [this] { mnuENDClick(mnuEND); });
    connect(mnuUse, &QAction::triggered, this, [this] { mnuUseClick(mnuUse); });
    connect(mnuThisFolder, &QAction::triggered, this, [this] { mnuThisFolderClick(mnuThisFolder); });
}

// ---- Event handlers

void TForm1::FormCreate(QObject*) {
    // Panels is filled first: BoardPanel reads only this array, so until now every panel setter
    // does nothing.
    for (int panel = 0; panel < game::PanelCount; ++panel) {
        Panels[static_cast<std::size_t>(panel)] = PanelNamed(panel);
    }
    WinDir = window::SystemFolder();
    AppDir = window::ApplicationFolder();
    // The settings are loaded before KeepOnAScreen, so the position they leave is the one checked
    // against the screens.
    settings::LoadSettings(*this, AppDir);
    KeepOnAScreen();
    GameEngine.FormCreate(AppDir); // clears GameStarted and TotalScore, which the engine keeps
}

void TForm1::FormCloseQuery(QObject*, bool&) {
    // CanClose is left as it came, so this query never refuses the close.
    settings::SaveSettings(*this, AppDir);
}

void TForm1::cmdStartClick(QObject*) {
    GameEngine.cmdStartClick();
}

void TForm1::PanelClick(QObject* Sender) {
    // The engine tells the panels apart by object name, such as "Panel7"; the names are ASCII, so
    // their UTF-8 bytes serve.
    GameEngine.PanelClick(Sender->objectName().toStdString());
}

void TForm1::tmrStartCountTimer(QObject*) {
    GameEngine.tmrStartCountTimer();
}

void TForm1::tmrClearWhiteTimer(QObject*) {
    GameEngine.tmrClearWhiteTimer();
}

void TForm1::tmrRestartTimer(QObject*) {
    GameEngine.tmrRestartTimer();
}

void TForm1::tmrEndTimerTimer(QObject*) {
    GameEngine.tmrEndTimerTimer();
}

void TForm1::tmrLimitTimer(QObject*) {
    GameEngine.tmrLimitTimer();
}

void TForm1::mnuENDClick(QObject*) {
    // Goes through closeEvent like any other close, so the settings are saved.
    close();
}

void TForm1::mnuUseClick(QObject*) {
    auto desktop = DesktopCommands();
    commands::OpenHelpPage(AppDir, WinDir, desktop);
}

void TForm1::mnuThisFolderClick(QObject*) {
    auto desktop = DesktopCommands();
    commands::OpenProgramFolder(AppDir, WinDir, desktop);
}

// Every way of closing arrives here. The close query runs once: a second request after the first
// (another signal, the session manager) finds the settings written and closes.
void TForm1::closeEvent(QCloseEvent* event) {
    bool CanClose = true;
    if (!closeQueryDone_) {
        closeQueryDone_ = true;
        FormCloseQuery(this, CanClose);
    }
    // Closed is emitted on every accepted close event, a second one included.
    event->setAccepted(CanClose);
    if (CanClose) {
        emit Closed();
    }
}

// A saved position from a screen that is gone would open the window where nobody sees it.
void TForm1::KeepOnAScreen() {
    // The current frame, each screen's geometry and the design position go to OpeningPosition, and
    // the window moves to the point it returns.
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        screens.append(screen->geometry());
    }
    move(window::OpeningPosition(frameGeometry(), screens, kDesignPosition));
}

// ---- What the settings need of the window

int TForm1::Top() const {
    // This is the frame's position, decorations included; move() places the frame of a top-level
    // window, so SetTop and SetLeft use the same measure.
    return frameGeometry().top();
}

int TForm1::Left() const {
    return frameGeometry().left();
}

void TForm1::SetTop(int top) {
    move(Left(), top);
}

void TForm1::SetLeft(int left) {
    move(left, Top());
}

std::string TForm1::ComboText(settings::Combo combo) const {
    // currentText of an editable combo box is its edit text, so a typed value missing from the
    // list is read as well.
    return window::ToShiftJis(ComboBox(combo)->currentText());
}

void TForm1::SetComboText(settings::Combo combo, const std::string& text) {
    // Sets the edit text without needing a list item with that text.
    ComboBox(combo)->setEditText(window::FromShiftJis(text));
}

bool TForm1::Checked(settings::Check check) const {
    return CheckBox(check)->isChecked();
}

void TForm1::SetChecked(settings::Check check, bool checked) {
    CheckBox(check)->setChecked(checked);
}

void TForm1::SetProgressVisible(bool visible) {
    // The settings' progress is ProgressBar1, the hidden 0 … 10 bar along the top.
    SetBarVisible(game::Bar::ProgressBar1, visible);
}

void TForm1::SetProgressPosition(int position) {
    SetBarPosition(game::Bar::ProgressBar1, position);
}

void TForm1::UpdateProgress() {
    RefreshBar(game::Bar::ProgressBar1);
}

void TForm1::ShowFileError(const std::string& text, const std::string& caption) {
    // Offers OK and Cancel; which of the two was pressed is not used.
    window::ShowPlainMessageBox(QMessageBox::NoIcon, window::FromShiftJis(caption),
                                window::FromShiftJis(text), QMessageBox::Ok | QMessageBox::Cancel, this);
}

// ---- What the game needs of the window

void TForm1::SetPanelColor(int panel, game::Colour colour) {
    // BoardPanel yields null outside 0 … 24, so a panel number out of range is ignored.
    if (window::PanelWidget* target = BoardPanel(panel)) {
        target->SetColor(ToQColor(colour));
    }
}

void TForm1::SetPanelFontColor(int panel, game::Colour colour) {
    if (window::PanelWidget* target = BoardPanel(panel)) {
        target->SetFontColor(ToQColor(colour));
    }
}

void TForm1::SetPanelCaption(int panel, const std::string& caption) {
    if (window::PanelWidget* target = BoardPanel(panel)) {
        target->SetCaption(window::FromShiftJis(caption));
    }
}

bool TForm1::Checked(game::Check check) const {
    return CheckBox(check)->isChecked();
}

std::string TForm1::ComboText(game::Combo combo) const {
    return window::ToShiftJis(ComboBox(combo)->currentText());
}

void TForm1::SetLabelCaption(game::Label label, const std::string& caption) {
    QLabel* text = StaticText(label);
    text->setText(window::FromShiftJis(caption));
    // Only lblLimit grows and shrinks with its text; lblTotalScore keeps its design size.
    if (text == lblLimit) {
        SizeToText(lblLimit);
    }
}

void TForm1::RefreshLabel(game::Label label) {
    // repaint() paints at once, so the change shows even while the engine keeps the event loop
    // waiting.
    StaticText(label)->repaint();
}

int TForm1::BarPosition(game::Bar bar) const {
    return ProgressBar(bar)->value();
}

void TForm1::SetBarPosition(game::Bar bar, int position) {
    QProgressBar* target = ProgressBar(bar);
    // QProgressBar ignores a value outside its range; clamping makes 30 on ProgressBar2 (0 … 25)
    // show as 25 instead of leaving the old value.
    target->setValue(std::clamp(position, target->minimum(), target->maximum()));
}

void TForm1::SetBarVisible(game::Bar bar, bool visible) {
    ProgressBar(bar)->setVisible(visible);
}

void TForm1::RefreshBar(game::Bar bar) {
    ProgressBar(bar)->repaint();
}

void TForm1::SetTimerEnabled(game::Timer timer, bool enabled) {
    GameTimer(timer)->SetEnabled(enabled);
}

void TForm1::SetTimerInterval(game::Timer timer, int milliseconds) {
    GameTimer(timer)->SetInterval(milliseconds);
}

void TForm1::ShowMessage(const std::string& message) {
    window::ShowPlainMessageBox(QMessageBox::NoIcon, window::ApplicationTitleText(),
                                window::FromShiftJis(message), QMessageBox::Ok, this);
}

void TForm1::Beep(int frequency, int milliseconds) {
    platform::Beep(frequency, milliseconds);
}

void TForm1::MessageBeep(game::SystemBeep beep) {
    // Exclamation plays the warning sound; any other value plays the bell.
    platform::MessageBeep(beep == game::SystemBeep::Exclamation ? platform::EventSound::Warning
                                                                : platform::EventSound::Bell);
}

// The path is the file system's bytes (the program's folder as the system names it), not a text.
void TForm1::PlaySoundFileAsync(const std::string& path) {
    platform::PlaySoundFileAsync(QFile::decodeName(QByteArray::fromStdString(path)));
}

int TForm1::LocalSeconds() const {
    // Only the seconds field of the local time, 0 … 59.
    return QTime::currentTime().second();
}

// ---- Controls by their enumerators

// lblLimit fits its text: the text's extent and two pixels of border on every side.
void TForm1::SizeToText(QLabel* staticText) {
    const QString text = staticText->text();
    const QFontMetrics metrics(staticText->font());
    // An empty text measures nothing, so an empty lblLimit ends up 4 by 4, its design size.
    const QSize extent =
        text.isEmpty() ? QSize(0, 0) : QSize(metrics.horizontalAdvance(text), metrics.height());
    staticText->resize(extent + QSize(4, 4));
    // The anchors are rebased on the label after its size has changed.
    boardAnchors_->Rebase(staticText);
}

// The game and the settings name the combo and check boxes alike, each in an enumeration of its own.
template <typename ComboName> QComboBox* TForm1::ComboBox(ComboName combo) const {
    // Any enumerator other than cmbMax gives cmbLookTime.
    return combo == ComboName::cmbMax ? cmbMax : cmbLookTime;
}

template <typename CheckName> QCheckBox* TForm1::CheckBox(CheckName check) const {
    switch (check) {
    case CheckName::chkStart1:
        return chkStart1;
    case CheckName::chkAfterimage:
        return chkAfterimage;
    case CheckName::chkNoMiss:
        return chkNoMiss;
    case CheckName::chkSound:
        // chkSound, and any value outside the four cases, falls through to chkSound.
        break;
    }
    return chkSound;
}

QLabel* TForm1::StaticText(game::Label label) const {
    return label == game::Label::lblLimit ? lblLimit : lblTotalScore;
}

QProgressBar* TForm1::ProgressBar(game::Bar bar) const {
    return bar == game::Bar::ProgressBar1 ? ProgressBar1 : ProgressBar2;
}

platform::Timer* TForm1::GameTimer(game::Timer timer) const {
    switch (timer) {
    case game::Timer::tmrStartCount:
        return tmrStartCount;
    case game::Timer::tmrClearWhite:
        return tmrClearWhite;
    case game::Timer::tmrLimit:
        return tmrLimit;
    case game::Timer::tmrRestart:
        return tmrRestart;
    case game::Timer::tmrEndTimer:
        // tmrEndTimer, and any value outside the cases, gives tmrEndTimer.
        break;
    }
    return tmrEndTimer;
}

window::PanelWidget* TForm1::BoardPanel(int panel) const {
    return panel >= 0 && panel < game::PanelCount ? Panels[static_cast<std::size_t>(panel)] : nullptr;
}

window::PanelWidget* TForm1::PanelNamed(int panel) const {
    // Only direct children of pnParent count; the name must match PanelName in the design, and a
    // missing panel gives null.
    return pnParent->findChild<window::PanelWidget*>(QStringLiteral("Panel%1").arg(panel),
                                                     Qt::FindDirectChildrenOnly);
}

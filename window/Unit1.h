#pragma once
// TForm1, the program's one window: the design's controls, timers and menu, their event handlers, and
// the operations the game engine and the settings need of the window.

#include "game/Game.h"
#include "game/GameWindow.h"
#include "settings/Settings.h"

#include <array>
#include <string>

#include <QMainWindow>
#include <QPoint>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QMenuBar;
class QProgressBar;
class QPushButton;

namespace platform {
class Timer;
}

namespace window {
class Anchors;
class PanelWidget;
} // namespace window

class TForm1 : public QMainWindow, public settings::SettingsWindow, public game::GameWindow {
    Q_OBJECT

public:
    // The design's controls, timers and menu items; each carries its name as its object name. The
    // panels Panel0 … Panel24 are children of pnParent, found by name.
    QPushButton* cmdStart;
    QComboBox* cmbMax;
    platform::Timer* tmrClearWhite;
    QLabel* Label1;
    QLabel* Label2;
    QComboBox* cmbLookTime;
    QLabel* Label3;
    window::PanelWidget* pnParent;
    QProgressBar* ProgressBar1;
    platform::Timer* tmrStartCount;
    QCheckBox* chkAfterimage;
    QCheckBox* chkNoMiss;
    platform::Timer* tmrRestart;
    QMenuBar* MainMenu1;
    QMenu* mnuFile;
    QAction* mnuEND;
    QAction* mnuThisFolder;
    QMenu* mnuHelp;
    QAction* mnuUse;
    QCheckBox* chkStart1;
    QLabel* lblTotalScore;
    QLabel* lblScoreInfo;
    platform::Timer* tmrEndTimer;
    platform::Timer* tmrLimit;
    QProgressBar* ProgressBar2;
    QLabel* lblLimit;
    QCheckBox* chkSound;

    // Builds the window from its design, then runs FormCreate; an exception escaping FormCreate is
    // shown in the error box and the window stays as far as it got. Form1 refers to the window from
    // the start of its construction.
    explicit TForm1(QWidget* Owner = nullptr);
    ~TForm1() override;

    void cmdStartClick(QObject* Sender);
    void tmrClearWhiteTimer(QObject* Sender);
    void FormCreate(QObject* Sender);
    void PanelClick(QObject* Sender);
    void tmrStartCountTimer(QObject* Sender);
    void tmrRestartTimer(QObject* Sender);
    void mnuENDClick(QObject* Sender);
    void mnuUseClick(QObject* Sender);
    void mnuThisFolderClick(QObject* Sender);
    void tmrEndTimerTimer(QObject* Sender);
    void tmrLimitTimer(QObject* Sender);
    void FormCloseQuery(QObject* Sender, bool& CanClose);

    // settings::SettingsWindow
    int Top() const override;
    int Left() const override;
    void SetTop(int top) override;
    void SetLeft(int left) override;
    std::string ComboText(settings::Combo combo) const override;
    void SetComboText(settings::Combo combo, const std::string& text) override;
    bool Checked(settings::Check check) const override;
    void SetChecked(settings::Check check, bool checked) override;
    void SetProgressVisible(bool visible) override;
    void SetProgressPosition(int position) override;
    void UpdateProgress() override;
    void ShowFileError(const std::string& text, const std::string& caption) override;

    // game::GameWindow
    void SetPanelColor(int panel, game::Colour colour) override;
    void SetPanelFontColor(int panel, game::Colour colour) override;
    void SetPanelCaption(int panel, const std::string& caption) override;
    bool Checked(game::Check check) const override;
    std::string ComboText(game::Combo combo) const override;
    void SetLabelCaption(game::Label label, const std::string& caption) override;
    void RefreshLabel(game::Label label) override;
    int BarPosition(game::Bar bar) const override;
    void SetBarPosition(game::Bar bar, int position) override;
    void SetBarVisible(game::Bar bar, bool visible) override;
    void RefreshBar(game::Bar bar) override;
    void SetTimerEnabled(game::Timer timer, bool enabled) override;
    void SetTimerInterval(game::Timer timer, int milliseconds) override;
    void ShowMessage(const std::string& message) override;
    void Beep(int frequency, int milliseconds) override;
    void MessageBeep(game::SystemBeep beep) override;
    void PlaySoundFileAsync(const std::string& path) override;
    int LocalSeconds() const override;

    // True once the close query has run and the window closed.
    bool HasClosed() const { return closeQueryDone_; }

signals:
    // The close query allowed the window to close: the application is to end.
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Where the window's outer frame opens on a first start.
    static constexpr QPoint kDesignPosition{59, 147};

    void BuildDesign();
    void BuildTopRow(QWidget* client);
    void BuildBoard();
    void BuildMenu();
    void BuildTimers();
    void SetFocusOrder();
    void ConnectEvents();
    void KeepOnAScreen();
    void SizeToText(QLabel* staticText);

    template <typename ComboName> QComboBox* ComboBox(ComboName combo) const;
    template <typename CheckName> QCheckBox* CheckBox(CheckName check) const;
    QLabel* StaticText(game::Label label) const;
    QProgressBar* ProgressBar(game::Bar bar) const;
    platform::Timer* GameTimer(game::Timer timer) const;
    window::PanelWidget* BoardPanel(int panel) const; // from Panels; null outside 0 … 24
    window::PanelWidget* PanelNamed(int panel) const;

    std::array<window::PanelWidget*, game::PanelCount> Panels{};
    std::string AppDir;
    std::string WinDir;

    game::Game GameEngine{*this};
    window::Anchors* boardAnchors_ = nullptr;
    bool closeQueryDone_ = false;
};

extern TForm1* Form1;

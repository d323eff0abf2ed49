// The main window as the player meets it: the design, its defaults, resizing, the menu's access keys,
// every way of closing, the settings file through a real window, and the operations the game uses.
// The window keeps its settings file beside this test's executable, in a folder of its own.

#include "MessageBoxCatcher.h"
#include "ShownWindow.h"
#include "app/ShutdownSignals.h"
#include "app/Startup.h"
#include "game/Messages.h"
#include "window/GuardedApplication.h"
#include "window/PanelWidget.h"
#include "window/Unit1.h"
#include "window/platform/Timer.h"

#include <csignal>
#include <memory>
#include <stdexcept>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace {

// The file the window writes when it closes with every control at its design value, as
// CRLF-terminated key=value lines; its eight lines are 14+14+10+17+13+17+13+12 = 110 bytes, the
// size the Alt+F, E test checks as well.
const QByteArray kDesignSettings =
    "This_Top=147\r\nThis_Left=59\r\ncmbMax=3\r\ncmbLookTime=0.5\r\nchkStart1=1\r\n"
    "chkAfterimage=1\r\nchkNoMiss=1\r\nchkSound=0\r\n";

// Background of the client area and of the board panel pnParent.
const QColor kPaleGreen(204, 255, 170);
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
const QColor kPurple(128, 0, 128);
const QColor kBlack(0, 0, 0);

// Returns an empty array when the file is missing or cannot be opened, so a comparison against
// expected content fails instead of the test stopping on an error.
QByteArray ReadSettings() {
    QFile file(SettingsPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Truncate drops any earlier content so the file holds exactly the given bytes, and the size
// comparison catches a short write; a failed check here fails the test but returns only from this
// helper.
void WriteSettings(const QByteArray& content) {
    QFile file(SettingsPath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(content), content.size());
}

// Gives the text a player sees for each kind of control in the design table: the edit text for
// combo boxes, the caption for panels, and an empty string for anything else, such as the progress
// bars, whose rows expect "".
QString TextOf(QWidget* widget) {
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        return label->text();
    }
    if (auto* check = qobject_cast<QCheckBox*>(widget)) {
        return check->text();
    }
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        return button->text();
    }
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        return combo->currentText();
    }
    if (auto* panel = qobject_cast<window::PanelWidget*>(widget)) {
        return panel->Caption();
    }
    return QString();
}

// Panels report their own font colour; push buttons paint their text with the ButtonText palette
// role and every other widget with WindowText, so the role has to follow the kind of control.
QColor FontColourOf(QWidget* widget) {
    if (auto* panel = qobject_cast<window::PanelWidget*>(widget)) {
        return panel->FontColor();
    }
    if (qobject_cast<QPushButton*>(widget) != nullptr) {
        return widget->palette().color(QPalette::ButtonText);
    }
    return widget->palette().color(QPalette::WindowText);
}

// One value per route by which the window can be asked to close; each becomes a data row of the
// closing test.
enum class ClosePath { MenuExit, CloseMethod, WindowSystem, Terminate, Interrupt, HangUp };

} // namespace

// Registers ClosePath with the meta-type system so that QTest can keep it in a data column and
// QFETCH can read it back.
Q_DECLARE_METATYPE(ClosePath)

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test function and every data row, so each starts with no settings file and
    // the window opens with its design defaults.
    void init() { QFile::remove(SettingsPath()); }
    // Removes whatever the last test wrote, so no settings file is left behind between tests.
    void cleanup() { QFile::remove(SettingsPath()); }

    void firstStartShowsTheDesignDefaults();
    // Each _data function fills a table whose rows QtTest runs through the function of the same
    // name, once per row, with the row's tag as the current data tag.
    void everyControlHasItsDesignNameKindPlaceTextFontAndColour_data();
    void everyControlHasItsDesignNameKindPlaceTextFontAndColour();
    void clientAreaIsTheDesignSizeBelowTheMenuInDevicePixels();
    void keyboardFocusFollowsTheDesignOrder();
    void menuHasItsCaptionsAndNoShortcutKeys();
    void altFThenEClosesAndWritesTheDesignSettings();
    void altHThenUOrORunsTheHelpCommands();
    void resizingStretchesTheBoardAndKeepsEverythingElse();
    void everyWayOfClosingWritesTheSettingsOnce_data();
    void everyWayOfClosingWritesTheSettingsOnce();
    void settingsRoundTripThroughARealWindow();
    void savedPositionOffEveryScreenOpensAtTheDesignPosition_data();
    void savedPositionOffEveryScreenOpensAtTheDesignPosition();
    void panelClickReachesTheGameByThePanelsName();
    void panelClicksOnlyOnAReleaseInsideAndOncePerDoubleClick();
    void gameOperationsReachTheControls();
    void gameMessageShowsInAModalBoxWithTheApplicationTitle();
    void exceptionFromAnEventHandlerIsShownAndTheLoopGoesOn();
};

void MainWindowTest::firstStartShowsTheDesignDefaults() {
    // With no settings file the window's outer frame opens at the design position, left 59 and top
    // 147, the same numbers kDesignSettings holds, and Top and Left report them too.
    auto form = ShownWindow();
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), QStringLiteral("Orvantel"));
    QCOMPARE(form->frameGeometry().topLeft(), QPoint(59, 147));
    QCOMPARE(form->Top(), 147);
    QCOMPARE(form->Left(), 59);

    QVERIFY(form->cmbMax->isEditable());
    QCOMPARE(form->cmbMax->currentText(), QStringLiteral("3"));
    QStringList counts;
    // The expected list is the 19 numbers from 2 to 20 as text, in order.
    for (int count = 2; count <= 20; ++count) {
        counts << QString::number(count);
    }
    QStringList items;
    for (int index = 0; index < form->cmbMax->count(); ++index) {
        items << form->cmbMax->itemText(index);
    }
    QCOMPARE(items, counts);
    QVERIFY(form->cmbLookTime->isEditable());
    QCOMPARE(form->cmbLookTime->currentText(), QStringLiteral("0.5"));
    items.clear();
    for (int index = 0; index < form->cmbLookTime->count(); ++index) {
        items << form->cmbLookTime->itemText(index);
    }
    QCOMPARE(items, QStringList({"0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1.0", "1.5",
                                 "2.0", "3.0"}));

    QVERIFY(form->chkStart1->isChecked());
    QVERIFY(form->chkAfterimage->isChecked());
    QVERIFY(form->chkNoMiss->isChecked());
    QVERIFY(!form->chkSound->isChecked());

    // The 25 cells are found by name, Panel0 to Panel24, among the children of the board.
    for (int panel = 0; panel < 25; ++panel) {
        auto* cell = form->pnParent->findChild<window::PanelWidget*>(QStringLiteral("Panel%1").arg(panel));
        QVERIFY(cell);
        QCOMPARE(cell->Color(), QColor(Qt::white));
        QCOMPARE(cell->FontColor(), kBlack);
        QCOMPARE(cell->Caption(), QString());
    }
    // lblTotalScore starts with a single space, not an empty string.
    QCOMPARE(form->lblTotalScore->text(), QStringLiteral(" "));
    QCOMPARE(form->lblLimit->text(), QString());

    QVERIFY(!form->ProgressBar1->isVisible());
    QCOMPARE(form->ProgressBar1->minimum(), 0);
    QCOMPARE(form->ProgressBar1->maximum(), 10);
    QCOMPARE(form->ProgressBar1->value(), 0);
    QVERIFY(form->ProgressBar2->isVisible());
    QCOMPARE(form->ProgressBar2->minimum(), 0);
    QCOMPARE(form->ProgressBar2->maximum(), 25);
    QCOMPARE(form->ProgressBar2->value(), 0);

    // Each timer is paired with its design interval; names runs parallel to timers, so the same
    // index picks the expected object name.
    const std::pair<platform::Timer*, int> timers[] = {{form->tmrStartCount, 200},
                                                       {form->tmrClearWhite, 500},
                                                       {form->tmrRestart, 700},
                                                       {form->tmrEndTimer, 1000},
                                                       {form->tmrLimit, 1000}};
    const char* names[] = {"tmrStartCount", "tmrClearWhite", "tmrRestart", "tmrEndTimer", "tmrLimit"};
    for (std::size_t index = 0; index < std::size(timers); ++index) {
        QCOMPARE(timers[index].first->objectName(), QString::fromLatin1(names[index]));
        QCOMPARE(timers[index].first->Interval(), timers[index].second);
        QVERIFY(!timers[index].first->Enabled());
    }
}

// Every row's tag is the control's object name, since the test function looks the control up by
// QTest::currentDataTag; a row whose tag differs from the name fails on the lookup.
void MainWindowTest::everyControlHasItsDesignNameKindPlaceTextFontAndColour_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("fontPixels");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QColor>("fontColour"); // invalid: the control shows no text

    const QString client = QStringLiteral("Form1Client");
    const QString board = QStringLiteral("pnParent");
    const QColor none;
    auto row = [](const char* name) -> QTestData& { return QTest::newRow(name); };
    row("ProgressBar1") << "QProgressBar" << client << QRect(0, 0, 730, 7) << "" << 16 << false << none;
    row("Label1") << "QLabel" << client << QRect(16, 13, 39, 13) << "表示数" << 13 << false << kBlack;
    row("cmbMax") << "QComboBox" << client << QRect(64, 8, 49, 24) << "3" << 16 << false << kBlack;
    row("Label2") << "QLabel" << client << QRect(120, 13, 52, 13) << "表示時間" << 13 << false << kBlack;
    row("cmbLookTime") << "QComboBox" << client << QRect(176, 8, 57, 24) << "0.5" << 16 << false << kBlack;
    row("Label3") << "QLabel" << client << QRect(236, 13, 13, 13) << "秒" << 13 << false << kBlack;
    row("chkStart1") << "QCheckBox" << client << QRect(256, 13, 57, 17) << "１から" << 13 << false << kBlue;
    row("chkAfterimage") << "QCheckBox" << client << QRect(328, 13, 113, 17) << "ポジション残影" << 13
                         << false << kPurple;
    row("chkNoMiss") << "QCheckBox" << client << QRect(448, 13, 121, 17) << "間違いを許さない" << 13 << false
                     << kRed;
    row("chkSound") << "QCheckBox" << client << QRect(576, 13, 65, 17) << "案内音" << 13 << false << kBlue;
    row("cmdStart") << "QPushButton" << client << QRect(648, 8, 75, 25) << "Start" << 16 << true << kBlue;
    row("pnParent") << "window::PanelWidget" << client << QRect(0, 32, 729, 493) << "" << 16 << false
                    << kBlack;

    // The cells form a five-by-five grid: the column is panel % 5 and the row is panel / 5. For
    // Panel12, 12 % 5 = 2 gives left 280 and width 145, and 12 / 5 = 2 gives top 184, so the
    // expected place is QRect(280, 184, 145, 89).
    const int lefts[] = {8, 144, 280, 424, 568};
    const int widths[] = {137, 137, 145, 145, 145};
    const int tops[] = {8, 96, 184, 272, 360};
    for (int panel = 0; panel < 25; ++panel) {
        const QByteArray name = "Panel" + QByteArray::number(panel);
        row(name.constData()) << "window::PanelWidget" << board
                              << QRect(lefts[panel % 5], tops[panel / 5], widths[panel % 5], 89) << "" << 60
                              << false << kBlack;
    }

    row("lblLimit") << "QLabel" << board << QRect(56, 456, 4, 4) << "" << 20 << true << kRed;
    row("lblScoreInfo") << "QLabel" << board << QRect(472, 456, 113, 20) << "TotalScore" << 20 << true
                        << kBlue;
    row("lblTotalScore") << "QLabel" << board << QRect(584, 456, 129, 20) << " " << 20 << true << kBlue;
    row("ProgressBar2") << "QProgressBar" << board << QRect(1, 485, 727, 7) << "" << 16 << false << none;
}

void MainWindowTest::everyControlHasItsDesignNameKindPlaceTextFontAndColour() {
    QFETCH(QString, kind);
    QFETCH(QString, parent);
    QFETCH(QRect, place);
    QFETCH(QString, text);
    QFETCH(int, fontPixels);
    QFETCH(bool, bold);
    QFETCH(QColor, fontColour);

    auto form = ShownWindow();
    QVERIFY(form);
    auto* control = form->findChild<QWidget*>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(control);
    // className includes the namespace, so panels must report window::PanelWidget exactly.
    QCOMPARE(QString::fromLatin1(control->metaObject()->className()), kind);
    QCOMPARE(control->parentWidget()->objectName(), parent);
    QCOMPARE(control->geometry(), place);
    QCOMPARE(TextOf(control), text);
    // pixelSize is -1 for a font set in points, so every control's font has to be set in pixels to
    // pass.
    QCOMPARE(control->font().pixelSize(), fontPixels);
    QCOMPARE(control->font().bold(), bold);
    // QFontInfo reports the font actually resolved, so this fails when the IPAPGothic family is
    // not available even if the requested family name is right.
    QCOMPARE(QFontInfo(control->font()).family(), QStringLiteral("IPAPGothic"));
    // Only the two progress bars carry an invalid colour in the table, and their colour is not
    // checked.
    if (fontColour.isValid()) {
        QCOMPARE(FontColourOf(control), fontColour);
    }

    // The board itself is pale green with no border, while each of the 25 cells is white with a
    // single-line border.
    if (auto* panel = qobject_cast<window::PanelWidget*>(control)) {
        const bool isBoard = panel == form->pnParent;
        QCOMPARE(panel->Color(), isBoard ? kPaleGreen : QColor(Qt::white));
        QCOMPARE(panel->BorderStyle(),
                 isBoard ? window::PanelWidget::Border::None : window::PanelWidget::Border::SingleLine);
    }
    // Only the labels placed on the board, lblLimit, lblScoreInfo and lblTotalScore, must have the
    // sunken panel frame and top-centred text; the labels of the client area are not checked here.
    if (auto* staticText = qobject_cast<QLabel*>(control);
        staticText && parent == QStringLiteral("pnParent")) {
        QCOMPARE(staticText->frameStyle(), QFrame::Panel | QFrame::Sunken);
        QCOMPARE(staticText->alignment(), Qt::AlignHCenter | Qt::AlignTop);
    }
}

void MainWindowTest::clientAreaIsTheDesignSizeBelowTheMenuInDevicePixels() {
    auto form = ShownWindow();
    QVERIFY(form);
    QWidget* client = form->centralWidget();
    QCOMPARE(client->objectName(), QStringLiteral("Form1Client"));
    // The client area begins right below the menu bar, so the whole window is 730 wide and 527
    // plus the menu bar's height tall.
    QCOMPARE(client->geometry(), QRect(0, form->MainMenu1->height(), 730, 527));
    QCOMPARE(form->size(), QSize(730, 527 + form->MainMenu1->height()));
    QCOMPARE(client->palette().color(QPalette::Window), kPaleGreen);
    QVERIFY(client->autoFillBackground());
    // This suite starts with QT_SCALE_FACTOR=2 in its environment, as a desktop might set it.
    QCOMPARE(form->devicePixelRatioF(), 1.0);
}

void MainWindowTest::keyboardFocusFollowsTheDesignOrder() {
    auto form = ShownWindow();
    QVERIFY(form);
    // The list ends with cmbMax again, so the Tab from cmdStart must wrap round to the first
    // control.
    QWidget* const order[] = {form->cmbMax,    form->cmbLookTime, form->chkStart1, form->chkAfterimage,
                              form->chkNoMiss, form->chkSound,    form->cmdStart,  form->cmbMax};
    form->cmbMax->setFocus();
    for (QWidget* expected : order) {
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused);
        // A focused child of the expected control also counts, so focus resting inside a control
        // is accepted.
        QVERIFY2(focused == expected || expected->isAncestorOf(focused),
                 qPrintable(focused->objectName() + " has the focus instead of " + expected->objectName()));
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    // Controls that only show output must have no focus policy at all, so Tab can never stop on
    // them.
    for (QWidget* unfocused : std::initializer_list<QWidget*>{
             form->ProgressBar1, form->ProgressBar2, form->pnParent, form->lblLimit, form->lblScoreInfo,
             form->lblTotalScore, form->Label1}) {
        QCOMPARE(unfocused->focusPolicy(), Qt::NoFocus);
    }
}

void MainWindowTest::menuHasItsCaptionsAndNoShortcutKeys() {
    auto form = ShownWindow();
    QVERIFY(form);
    QCOMPARE(form->MainMenu1->objectName(), QStringLiteral("MainMenu1"));
    const QList<QAction*> menus = form->MainMenu1->actions();
    QCOMPARE(menus.size(), 2);
    QCOMPARE(menus[0]->menu(), form->mnuFile);
    QCOMPARE(menus[1]->menu(), form->mnuHelp);
    // The ampersands make F and H the access keys that Alt opens; the texts are compared exactly,
    // including whether the parentheses are full-width or half-width.
    QCOMPARE(form->mnuFile->title(), QStringLiteral("ファイル（&F）"));
    QCOMPARE(form->mnuHelp->title(), QStringLiteral("ヘルプ(&H)"));
    QCOMPARE(form->mnuFile->actions(), QList<QAction*>({form->mnuEND}));
    QCOMPARE(form->mnuHelp->actions(), QList<QAction*>({form->mnuUse, form->mnuThisFolder}));
    QCOMPARE(form->mnuEND->text(), QStringLiteral("終了（&E）"));
    QCOMPARE(form->mnuUse->text(), QStringLiteral("使い方（&U）"));
    QCOMPARE(form->mnuThisFolder->text(), QStringLiteral("このソフトのフォルダー（&O）"));
    // The items are reached only through their access keys and carry no key sequence of their own.
    for (QAction* item : {form->mnuEND, form->mnuUse, form->mnuThisFolder}) {
        QVERIFY(item->shortcut().isEmpty());
    }
    QCOMPARE(form->mnuEND->objectName(), QStringLiteral("mnuEND"));
    QCOMPARE(form->mnuUse->objectName(), QStringLiteral("mnuUse"));
    QCOMPARE(form->mnuThisFolder->objectName(), QStringLiteral("mnuThisFolder"));
}

void MainWindowTest::altFThenEClosesAndWritesTheDesignSettings() {
    auto form = ShownWindow();
    QVERIFY(form);
    // Alt+F opens the File menu; the popup appears through the event loop, so the check retries
    // until it is visible.
    QTest::keyClick(form.get(), Qt::Key_F, Qt::AltModifier);
    QTRY_VERIFY(form->mnuFile->isVisible());
    // E is the access key of the exit item and is sent to the open menu.
    QTest::keyClick(form->mnuFile, Qt::Key_E);
    QTRY_VERIFY(!form->isVisible());
    // The window closed with every control at its default, so the written file must match the
    // design settings byte for byte.
    QCOMPARE(ReadSettings(), kDesignSettings);
    QCOMPARE(ReadSettings().size(), 110);
}

void MainWindowTest::altHThenUOrORunsTheHelpCommands() {
    auto form = ShownWindow();
    QVERIFY(form);
    // The commands themselves would start a browser or a file manager: only their triggering counts here.
    form->mnuUse->disconnect(form.get());
    form->mnuThisFolder->disconnect(form.get());
    QSignalSpy use(form->mnuUse, &QAction::triggered);
    QSignalSpy folder(form->mnuThisFolder, &QAction::triggered);

    QTest::keyClick(form.get(), Qt::Key_H, Qt::AltModifier);
    QTRY_VERIFY(form->mnuHelp->isVisible());
    // After U the menu must close on its own before the next Alt+H opens it again.
    QTest::keyClick(form->mnuHelp, Qt::Key_U);
    QTRY_COMPARE(use.count(), 1);
    QTRY_VERIFY(!form->mnuHelp->isVisible());

    QTest::keyClick(form.get(), Qt::Key_H, Qt::AltModifier);
    QTRY_VERIFY(form->mnuHelp->isVisible());
    QTest::keyClick(form->mnuHelp, Qt::Key_O);
    QTRY_COMPARE(folder.count(), 1);
    // Choosing O must not trigger the other command, and neither command closes the window.
    QCOMPARE(use.count(), 1);
    QVERIFY(form->isVisible());
}

void MainWindowTest::resizingStretchesTheBoardAndKeepsEverythingElse() {
    auto form = ShownWindow();
    QVERIFY(form);
    const QRect panel12 = form->findChild<QWidget*>(QStringLiteral("Panel12"))->geometry();
    const QRect start = form->cmdStart->geometry();

    // Only the board and the controls tied to the client's edges follow the size. Growing by 120
    // and 80 makes the client 850 by 607; pnParent grows from 729 by 493 to 849 by 573,
    // ProgressBar2 moves down from 485 to 565 and widens from 727 to 847, and the three board
    // labels keep their tops but grow 80 taller.
    form->resize(form->width() + 120, form->height() + 80);
    QTRY_COMPARE(form->centralWidget()->size(), QSize(850, 607));
    QCOMPARE(form->ProgressBar1->geometry(), QRect(0, 0, 850, 7));
    QCOMPARE(form->pnParent->geometry(), QRect(0, 32, 849, 573));
    QCOMPARE(form->ProgressBar2->geometry(), QRect(1, 565, 847, 7));
    QCOMPARE(form->lblLimit->geometry(), QRect(56, 456, 4, 84));
    QCOMPARE(form->lblScoreInfo->geometry(), QRect(472, 456, 113, 100));
    QCOMPARE(form->lblTotalScore->geometry(), QRect(584, 456, 129, 100));
    QCOMPARE(form->findChild<QWidget*>(QStringLiteral("Panel12"))->geometry(), panel12);
    QCOMPARE(form->cmdStart->geometry(), start);

    // Shrinking below the design size keeps the same margins: the board is 400 − 1 = 399 wide and
    // 300 − 34 = 266 tall, as 527 − 493 = 34, and ProgressBar2 stays 8 above the board's bottom at
    // 258 and 2 narrower than it, at 397.
    form->resize(400, 300 + form->MainMenu1->height());
    QTRY_COMPARE(form->centralWidget()->size(), QSize(400, 300));
    QCOMPARE(form->pnParent->geometry(), QRect(0, 32, 399, 266));
    QCOMPARE(form->ProgressBar2->geometry(), QRect(1, 258, 397, 7));
    // The smaller window must cut the board off rather than show scroll bars.
    for (QScrollBar* bar : form->findChildren<QScrollBar*>()) {
        QVERIFY(!bar->isVisible());
    }
}

void MainWindowTest::everyWayOfClosingWritesTheSettingsOnce_data() {
    QTest::addColumn<ClosePath>("path");
    QTest::newRow("menu Exit") << ClosePath::MenuExit;
    QTest::newRow("close request") << ClosePath::CloseMethod;
    QTest::newRow("window manager (close box, Alt+F4, window menu)") << ClosePath::WindowSystem;
    QTest::newRow("SIGTERM") << ClosePath::Terminate;
    QTest::newRow("SIGINT") << ClosePath::Interrupt;
    QTest::newRow("SIGHUP") << ClosePath::HangUp;
}

void MainWindowTest::everyWayOfClosingWritesTheSettingsOnce() {
    QFETCH(ClosePath, path);
    // The callback closes Form1 when it is set; signalsClose is declared before form, so as a
    // local it is destroyed after the window and stays in place for the whole row.
    app::ShutdownSignals signalsClose([] {
        if (Form1 != nullptr) {
            Form1->close();
        }
    });
    auto form = ShownWindow();
    QVERIFY(form);
    QSignalSpy closed(form.get(), &TForm1::Closed);

    switch (path) {
    case ClosePath::MenuExit:
        // Each branch reaches the close by a different path; the three signals are raised in this
        // process, where signalsClose holds the callback that closes Form1.
        form->mnuEND->trigger();
        break;
    case ClosePath::CloseMethod:
        form->close();
        break;
    case ClosePath::WindowSystem: {
        QCloseEvent request;
        // The close event goes to the QWindow behind the widget rather than to the widget, the way
        // a close from the window manager arrives.
        QCoreApplication::sendEvent(form->windowHandle(), &request);
        break;
    }
    case ClosePath::Terminate:
        std::raise(SIGTERM);
        break;
    case ClosePath::Interrupt:
        std::raise(SIGINT);
        break;
    case ClosePath::HangUp:
        std::raise(SIGHUP);
        break;
    }
    // Some paths finish through the event loop, so the check retries until the window is hidden.
    QTRY_VERIFY(!form->isVisible());
    QCOMPARE(ReadSettings(), kDesignSettings);
    // Closed must be emitted exactly once for the single request.
    QCOMPARE(closed.count(), 1);

    // A second request after the first (another signal, the session manager) writes nothing more.
    QVERIFY(QFile::remove(SettingsPath()));
    // The window is already hidden; a second close and another SIGTERM must leave the deleted file
    // absent, and qWait gives any queued close 50 ms to run first.
    form->close();
    std::raise(SIGTERM);
    QTest::qWait(50);
    QVERIFY(!QFile::exists(SettingsPath()));
}

void MainWindowTest::settingsRoundTripThroughARealWindow() {
    {
        auto form = ShownWindow();
        QVERIFY(form);
        // Moving to (100, 200) is saved as This_Left=100 and This_Top=200.
        form->move(100, 200);
        form->cmbMax->setEditText(QStringLiteral("７あ€"));
        form->cmbLookTime->setEditText(QStringLiteral("1.5"));
        form->chkStart1->setChecked(false);
        form->chkNoMiss->setChecked(false);
        form->chkSound->setChecked(true);
        form->close();
    }
    // The euro sign has no place in code page 932 and is saved as "?".
    QCOMPARE(ReadSettings(), QByteArray("This_Top=200\r\nThis_Left=100\r\ncmbMax=\x82\x56\x82\xA0?\r\n"
                                        "cmbLookTime=1.5\r\nchkStart1=0\r\nchkAfterimage=1\r\nchkNoMiss=0\r\n"
                                        "chkSound=1\r\n"));

    auto form = ShownWindow();
    QVERIFY(form);
    // The reopened window takes its position and control values from the file; the character that
    // could not be saved comes back as "?".
    QCOMPARE(form->frameGeometry().topLeft(), QPoint(100, 200));
    QCOMPARE(form->cmbMax->currentText(), QStringLiteral("７あ?"));
    QCOMPARE(form->cmbLookTime->currentText(), QStringLiteral("1.5"));
    QVERIFY(!form->chkStart1->isChecked());
    QVERIFY(form->chkAfterimage->isChecked());
    QVERIFY(!form->chkNoMiss->isChecked());
    QVERIFY(form->chkSound->isChecked());
    // What the game reads is the code page 932 text.
    QCOMPARE(QByteArray::fromStdString(form->ComboText(game::Combo::cmbMax)),
             QByteArray("\x82\x56\x82\xA0?"));
}

void MainWindowTest::savedPositionOffEveryScreenOpensAtTheDesignPosition_data() {
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QPoint>("opening");
    // A saved position is used only when the window would still reach a screen; otherwise it falls
    // back to the design position (59, 147). A negative position that leaves part of the window
    // visible is kept as it is.
    QTest::newRow("far right and below")
        << QByteArray("This_Top=5000\r\nThis_Left=5000\r\n") << QPoint(59, 147);
    QTest::newRow("above the screen") << QByteArray("This_Top=-3000\r\nThis_Left=10\r\n") << QPoint(59, 147);
    QTest::newRow("negative, partly on the screen")
        << QByteArray("This_Top=-20\r\nThis_Left=-30\r\n") << QPoint(-30, -20);
    QTest::newRow("on the screen") << QByteArray("This_Top=40\r\nThis_Left=20\r\n") << QPoint(20, 40);
}

void MainWindowTest::savedPositionOffEveryScreenOpensAtTheDesignPosition() {
    QFETCH(QByteArray, settings);
    QFETCH(QPoint, opening);
    // The settings are written before the window is created, so it reads them when it opens.
    WriteSettings(settings);
    auto form = ShownWindow();
    QVERIFY(form);
    QCOMPARE(form->frameGeometry().topLeft(), opening);
}

void MainWindowTest::panelClickReachesTheGameByThePanelsName() {
    auto form = ShownWindow();
    QVERIFY(form);
    // Clicking Panel17 must show a result on Panel17 alone, so the form has to pass the right cell
    // on to the game.
    auto* panel17 = form->findChild<window::PanelWidget*>(QStringLiteral("Panel17"));
    QTest::mouseClick(panel17, Qt::LeftButton);
    // Before the first Start every cell holds 0, the number to find: panel 17 shows it as found.
    QCOMPARE(panel17->Caption(), QStringLiteral("0"));
    QCOMPARE(panel17->FontColor(), kBlue);
    // Only the clicked cell changes; every other cell keeps its empty caption.
    for (auto* other : form->pnParent->findChildren<window::PanelWidget*>()) {
        if (other != panel17) {
            QCOMPARE(other->Caption(), QString());
        }
    }
}

void MainWindowTest::panelClicksOnlyOnAReleaseInsideAndOncePerDoubleClick() {
    // A lone panel with no parent is shown as its own window, so clicks can be tested without the
    // form or the game.
    window::PanelWidget panel(QStringLiteral("Panel3"), window::PanelWidget::Border::SingleLine, nullptr);
    panel.resize(137, 89);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QSignalSpy clicks(&panel, &window::PanelWidget::Clicked);
    const QPoint inside(20, 20);

    QTest::mouseClick(&panel, Qt::LeftButton, {}, inside);
    QCOMPARE(clicks.count(), 1);
    // The signal's only argument is the panel itself, which lets a receiver tell the cells apart;
    // takeFirst also empties the spy, so the next count starts from 0.
    QCOMPARE(clicks.takeFirst().at(0).value<QObject*>(), &panel);

    // Neither a right-button click nor a left press whose release falls outside the panel may
    // count as a click.
    QTest::mouseClick(&panel, Qt::RightButton, {}, inside);
    QTest::mousePress(&panel, Qt::LeftButton, {}, inside);
    QTest::mouseRelease(&panel, Qt::LeftButton, {}, QPoint(300, 20));
    QCOMPARE(clicks.count(), 0);

    // A double click arrives as press, release, press, double click, release: one click.
    QTest::mousePress(&panel, Qt::LeftButton, {}, inside);
    QTest::mouseRelease(&panel, Qt::LeftButton, {}, inside);
    QTest::mousePress(&panel, Qt::LeftButton, {}, inside);
    // The double-click event is built by hand with its local and global positions and delivered
    // straight to the panel between the second press and release.
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPointF(inside), panel.mapToGlobal(QPointF(inside)),
                            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&panel, &doubleClick);
    QTest::mouseRelease(&panel, Qt::LeftButton, {}, inside);
    QCOMPARE(clicks.count(), 1);
}

void MainWindowTest::gameOperationsReachTheControls() {
    auto form = ShownWindow();
    QVERIFY(form);
    // The form is used through its game::GameWindow interface, so these calls are the ones the
    // game makes.
    game::GameWindow& board = *form;
    auto* panel3 = form->findChild<window::PanelWidget*>(QStringLiteral("Panel3"));

    board.SetPanelColor(3, game::clAfterimage);
    board.SetPanelFontColor(3, game::clBlue);
    board.SetPanelCaption(3, "12");
    // The game's afterimage colour is shown as RGB 255, 255, 153.
    QCOMPARE(panel3->Color(), QColor(255, 255, 153));
    QCOMPARE(panel3->FontColor(), kBlue);
    QCOMPARE(panel3->Caption(), QStringLiteral("12"));
    board.SetPanelColor(3, game::clRed);
    QCOMPARE(panel3->Color(), kRed);
    board.SetPanelColor(25, game::clRed); // no such panel: nothing happens
    // -1 covers the lower side of the index range as 25 covers the upper one.
    board.SetPanelCaption(-1, "x");

    // ComboText returns the edit text in code page 932, the encoding of the settings file, so the
    // full-width digit arrives as code page 932 bytes while ".0" stays ASCII.
    form->cmbLookTime->setEditText(QStringLiteral("２.0"));
    QCOMPARE(QByteArray::fromStdString(board.ComboText(game::Combo::cmbLookTime)), QByteArray("\x82\x51.0"));
    form->chkAfterimage->setChecked(false);
    QVERIFY(!board.Checked(game::Check::chkAfterimage));
    QVERIFY(board.Checked(game::Check::chkNoMiss));

    // The time-up text keeps lblLimit at its design position but widens it past the text's advance
    // width, so the whole text shows; lblTotalScore, by contrast, keeps its design size of 129 by
    // 20.
    board.SetLabelCaption(game::Label::lblLimit, std::string(game::TimeUpText));
    QCOMPARE(form->lblLimit->text(), QStringLiteral("時間切れ！"));
    QCOMPARE(form->lblLimit->pos(), QPoint(56, 456));
    QVERIFY(form->lblLimit->width() >
            QFontMetrics(form->lblLimit->font()).horizontalAdvance(form->lblLimit->text()));
    board.SetLabelCaption(game::Label::lblTotalScore, "1234");
    QCOMPARE(form->lblTotalScore->text(), QStringLiteral("1234"));
    QCOMPARE(form->lblTotalScore->size(), QSize(129, 20));

    // A position above the bar's maximum of 25 reads back as 25; one inside the range reads back
    // unchanged.
    board.SetBarPosition(game::Bar::ProgressBar2, 30);
    QCOMPARE(board.BarPosition(game::Bar::ProgressBar2), 25);
    board.SetBarPosition(game::Bar::ProgressBar2, 7);
    QCOMPARE(board.BarPosition(game::Bar::ProgressBar2), 7);
    board.SetBarVisible(game::Bar::ProgressBar1, true);
    QVERIFY(form->ProgressBar1->isVisible());

    board.SetTimerInterval(game::Timer::tmrClearWhite, 1500);
    board.SetTimerEnabled(game::Timer::tmrClearWhite, true);
    QCOMPARE(form->tmrClearWhite->Interval(), 1500);
    QVERIFY(form->tmrClearWhite->Enabled());
    // The timer is disabled again so it does not fire after the test has moved on.
    board.SetTimerEnabled(game::Timer::tmrClearWhite, false);

    // LocalSeconds is checked only against the range 0 to 59, as its value depends on the clock.
    const int seconds = board.LocalSeconds();
    QVERIFY(seconds >= 0 && seconds <= 59);
}

void MainWindowTest::gameMessageShowsInAModalBoxWithTheApplicationTitle() {
    auto form = ShownWindow();
    QVERIFY(form);
    // The catcher must exist before ShowMessage, which does not return until the box is answered;
    // the catcher's polling timer runs inside the box's modal loop and closes it.
    MessageBoxCatcher catcher;
    form->ShowMessage(std::string(game::GameOverText));
    const ShownBox& box = catcher.Box();
    QVERIFY(box.shown);
    // The caption is the application's title, not the message, and the box has no icon and only an
    // OK button.
    QCOMPARE(box.caption, QStringLiteral("Main_window_test"));
    QCOMPARE(box.text, QStringLiteral("終了です！\nご苦労様でした"));
    QCOMPARE(box.icon, QMessageBox::NoIcon);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

void MainWindowTest::exceptionFromAnEventHandlerIsShownAndTheLoopGoesOn() {
    MessageBoxCatcher catcher;
    bool laterEventRan = false;
    // The first timer throws from inside the event loop; the second, 20 ms later, runs only if the
    // loop carried on after the exception.
    QTimer::singleShot(0, [] { throw std::runtime_error("Broken"); });
    QTimer::singleShot(20, [&] { laterEventRan = true; });
    QTRY_VERIFY(laterEventRan);
    const ShownBox& box = catcher.Box();
    QVERIFY(box.shown);
    QCOMPARE(box.caption, QStringLiteral("Main_window_test"));
    // The exception's message is shown with a full stop added, under a critical icon.
    QCOMPARE(box.text, QStringLiteral("Broken."));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

// The program's own start-up steps before the application object: the window must come out in device
// pixels even when the desktop asks Qt to scale.
int main(int argc, char** argv) {
    // QT_SCALE_FACTOR is set before the application object exists, as Qt reads it during start-up;
    // the client-area test then checks that the window still has a device pixel ratio of 1.
    qputenv("QT_SCALE_FACTOR", "2");
    app::UseDevicePixels();
    window::GuardedApplication application(argc, argv);
    app::DescribeApplication(application);
    // qExec runs every private slot in declaration order, with init and cleanup around each
    // function and each data row.
    MainWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "MainWindowTest.moc"

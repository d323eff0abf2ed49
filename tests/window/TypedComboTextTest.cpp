// Texts typed into the two editable combo boxes that are no item of their lists, played on the real
// window: the deal places as many numbers as cmbMax's text reads as, the display timer gets the
// interval cmbLookTime's text reads as, a trial is scored by the same readings, the next trial deals
// alike, and the settings file written at the close holds the text as the game read it (code page 932
// bytes, "?" for what that code page lacks), which the next start loads unchanged.
// ASCII is typed key by key (long runs pasted); other characters arrive as an input method commits them.
// The window keeps its settings file beside this test's executable, in a folder of its own; without
// one it opens with N = 3, a display time of 0.5 s, counting from 1 and the afterimage ticked.

#include "ShownWindow.h"
#include "app/Startup.h"
#include "window/GuardedApplication.h"
#include "window/PanelWidget.h"
#include "window/Unit1.h"
#include "window/platform/Timer.h"

#include <map>
#include <memory>

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

constexpr int kLongest = 2147483647; // the interval of a display time too long for a millisecond timer

// Longer runs of ASCII are pasted, as a player gets them there: typing ten thousand keys takes half
// a minute of layout.
constexpr qsizetype kLongestTypedRun = 64;

// Replaces the combo box's text as a player does: select all, delete, type or paste.
void TypeInto(QComboBox* combo, const QString& text) {
    QLineEdit* edit = combo->lineEdit();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Backspace);
    for (qsizetype start = 0; start < text.size();) {
        const bool ascii = text.at(start).unicode() < 0x80;
        qsizetype end = start;
        while (end < text.size() && (text.at(end).unicode() < 0x80) == ascii) {
            ++end;
        }
        const QString run = text.mid(start, end - start);
        if (ascii && run.size() > kLongestTypedRun) {
            QGuiApplication::clipboard()->setText(run);
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        } else if (ascii) {
            QTest::keyClicks(edit, run);
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(run);
            QCoreApplication::sendEvent(edit, &commit);
        }
        start = end;
    }
}

// Start, then the countdown's ten steps and the deal, as the countdown timer would run them.
void StartAndDeal(TForm1& form) {
    for (int tick = 0; tick < 11; ++tick) {
        form.tmrStartCountTimer(form.tmrStartCount);
    }
}

// The numbers on the board, each with the panel that shows it.
std::map<int, window::PanelWidget*> ShownNumbers(const TForm1& form) {
    std::map<int, window::PanelWidget*> shown;
    for (int index = 0; index < 25; ++index) {
        auto* panel = form.pnParent->findChild<window::PanelWidget*>(QStringLiteral("Panel%1").arg(index));
        if (!panel->Caption().isEmpty()) {
            shown[panel->Caption().toInt()] = panel;
        }
    }
    return shown;
}

QList<int> OneTo(int count) {
    QList<int> numbers;
    for (int number = 1; number <= count; ++number) {
        numbers << number;
    }
    return numbers;
}

// The value of `key` in the settings file, bytes as written.
QByteArray SavedValue(const QByteArray& key) {
    QFile file(SettingsPath());
    if (!file.open(QIODevice::ReadOnly)) {
        return "(no settings file)";
    }
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith(key + "=")) {
            return line.mid(key.size() + 1).chopped(1); // without the CR of CR LF
        }
    }
    return "(no such line)";
}

} // namespace

class TypedComboTextTest : public QObject {
    Q_OBJECT

private slots:
    void init() { QFile::remove(SettingsPath()); }
    void cleanup() { QFile::remove(SettingsPath()); }

    void typedTextIsPlayedSavedAndLoadedAsTheGameReadsIt_data();
    void typedTextIsPlayedSavedAndLoadedAsTheGameReadsIt();
};

void TypedComboTextTest::typedTextIsPlayedSavedAndLoadedAsTheGameReadsIt_data() {
    QTest::addColumn<QString>("combo");     // the combo box typed into; the other keeps its design text
    QTest::addColumn<QString>("typed");     // what the player types
    QTest::addColumn<QByteArray>("readAs"); // the bytes the game reads and the file holds
    QTest::addColumn<int>("dealt");         // numbers dealt, 1 … dealt
    QTest::addColumn<int>("interval");      // the display timer's interval in milliseconds
    QTest::addColumn<QString>("score");     // lblTotalScore after the trial has been played

    const QString max = QStringLiteral("cmbMax");
    const QString look = QStringLiteral("cmbLookTime");
    const QString longTail(9998, QLatin1Char('x'));
    // cmbLookTime "0.5" and the afterimage: trunc(n / 0.5) points a click, n kept within 1 … 25.
    QTest::newRow("max: letters deal nothing") << max << "abc" << QByteArray("abc") << 0 << 500 << " ";
    QTest::newRow("max: a negative count deals nothing")
        << max << "-5" << QByteArray("-5") << 0 << 500 << " ";
    QTest::newRow("max: 1e40 reads as 1") << max << "1e40" << QByteArray("1e40") << 1 << 500 << "2";
    QTest::newRow("max: a full-width digit reads as 0")
        << max << "３" << QByteArray("\x82\x52") << 0 << 500 << " ";
    QTest::newRow("max: nothing at all deals nothing") << max << "" << QByteArray() << 0 << 500 << " ";
    QTest::newRow("max: 30 deals all 25 panels") << max << "30" << QByteArray("30") << 25 << 500 << "1250";
    QTest::newRow("max: 10,000 characters read as their leading 12")
        << max << "12" + longTail << "12" + longTail.toLatin1() << 12 << 500 << "288";
    QTest::newRow("max: 10,000 kana deal nothing")
        << max << QString(10000, QChar(0x3042)) << QByteArray("\x82\xa0").repeated(10000) << 0 << 500 << " ";
    QTest::newRow("max: the euro sign becomes ?") << max << "5€" << QByteArray("5?") << 5 << 500 << "50";
    QTest::newRow("max: a character beyond the BMP becomes one ?")
        << max << "7😀" << QByteArray("7?") << 7 << 500 << "98";

    // cmbMax "3" and the afterimage: trunc(3 / T) points a click, T raised to 0.1 when below.
    QTest::newRow("look: 1e40 gives the longest interval and no points")
        << look << "1e40" << QByteArray("1e40") << 3 << kLongest << "0";
    QTest::newRow("look: 10,000 ones give the longest interval")
        << look << QString(10000, QLatin1Char('1')) << QByteArray(10000, '1') << 3 << kLongest << "0";
    QTest::newRow("look: nan is no number") << look << "nan" << QByteArray("nan") << 3 << 100 << "90";
    QTest::newRow("look: inf is no number") << look << "inf" << QByteArray("inf") << 3 << 100 << "90";
    QTest::newRow("look: letters give 100 ms") << look << "abc" << QByteArray("abc") << 3 << 100 << "90";
    QTest::newRow("look: a negative time gives 100 ms")
        << look << "-5" << QByteArray("-5") << 3 << 100 << "90";
    QTest::newRow("look: a full-width digit reads as 0")
        << look << "３" << QByteArray("\x82\x52") << 3 << 100 << "90";
    QTest::newRow("look: nothing at all gives 100 ms") << look << "" << QByteArray() << 3 << 100 << "90";
    QTest::newRow("look: 10,000 characters read as their leading 2.5")
        << look << "2.5" + QString(9997, QLatin1Char('x')) << "2.5" + QByteArray(9997, 'x') << 3 << 2500
        << "3";
    QTest::newRow("look: the euro sign becomes ?")
        << look << "0.7€" << QByteArray("0.7?") << 3 << 699 << "12";
}

void TypedComboTextTest::typedTextIsPlayedSavedAndLoadedAsTheGameReadsIt() {
    QFETCH(QString, combo);
    QFETCH(QString, typed);
    QFETCH(QByteArray, readAs);
    QFETCH(int, dealt);
    QFETCH(int, interval);
    QFETCH(QString, score);
    const bool isMax = combo == QStringLiteral("cmbMax");
    const auto gameCombo = isMax ? game::Combo::cmbMax : game::Combo::cmbLookTime;
    const QByteArray key = combo.toLatin1();

    {
        auto form = ShownWindow();
        QVERIFY(form);
        QComboBox* box = isMax ? form->cmbMax : form->cmbLookTime;
        TypeInto(box, typed);
        QCOMPARE(box->currentText(), typed); // the list's completion added nothing
        QCOMPARE(QByteArray::fromStdString(form->ComboText(gameCombo)), readAs);

        QTest::mouseClick(form->cmdStart, Qt::LeftButton);
        StartAndDeal(*form);
        const std::map<int, window::PanelWidget*> numbers = ShownNumbers(*form);
        QList<int> shown;
        for (const auto& entry : numbers) {
            shown << entry.first;
        }
        QCOMPARE(shown, OneTo(dealt));
        QCOMPARE(form->tmrClearWhite->Interval(), interval);
        QVERIFY(form->tmrClearWhite->Enabled());

        // The display time ends; the player clicks the numbers in order, or a panel when there are none.
        form->tmrClearWhiteTimer(form->tmrClearWhite);
        if (numbers.empty()) {
            auto* panel = form->pnParent->findChild<window::PanelWidget*>(QStringLiteral("Panel12"));
            QTest::mouseClick(panel, Qt::LeftButton);
            QCOMPARE(panel->Color(), QColor(Qt::red));
        }
        for (const auto& entry : numbers) {
            QTest::mouseClick(entry.second, Qt::LeftButton);
            QCOMPARE(entry.second->Caption(), QString::number(entry.first));
        }
        QCOMPARE(form->lblTotalScore->text(), score);
        // Won, or missed with the no-miss option: the next trial waits for the restart timer.
        QVERIFY(form->tmrRestart->Enabled());

        form->tmrRestartTimer(form->tmrRestart);
        StartAndDeal(*form);
        QCOMPARE(static_cast<int>(ShownNumbers(*form).size()), dealt);
        form->close();
    }
    QCOMPARE(SavedValue(key), readAs);

    auto next = ShownWindow();
    QVERIFY(next);
    QCOMPARE(QByteArray::fromStdString(next->ComboText(gameCombo)), readAs);
}

int main(int argc, char** argv) {
    app::UseDevicePixels();
    window::GuardedApplication application(argc, argv);
    app::DescribeApplication(application);
    TypedComboTextTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "TypedComboTextTest.moc"

// SPDX-FileCopyrightText: 2026 The Ruvelka developers
// SPDX-License-Identifier: MIT

#include "qttranslations.h"
#include "windowtesthelpers.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QProcess>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

namespace {

constexpr char LabelsChild[] = "--print-quit-labels";
constexpr char PlasmasThemeFile[] = "KDEPlasmaPlatformTheme6.so";

// Whether this process has Plasma's theme loaded, as the system's account of its memory says.
bool plasmasThemeMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly)
        && maps.readAll().contains(QByteArray("/platformthemes/") + PlasmasThemeFile);
}

// Runs `act` on the question box as soon as it is open, from inside its modal loop.
void whenAsked(std::function<void(QMessageBox *)> act)
{
    auto *poll = new QTimer(qApp);
    auto deadline = std::make_shared<QDeadlineTimer>(5000);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act, deadline] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box && box->isVisible()) {
            poll->deleteLater();
            act(box);
        } else if (deadline->hasExpired()) {
            poll->deleteLater(); // the test sees the question never came
        }
    });
    poll->start(10);
}

QString plain(QString text)
{
    return text.remove(QLatin1Char('&'));
}

} // namespace

class TestQuit : public WindowTest
{
    Q_OBJECT

private slots:
    void answers_data();
    void answers();
    void theQuestion();
    void wordsTakeNoFocus();
    void windowTakesNoInputWhileAsking();
    void labelsInTheSystemLanguage_data();
    void labelsInTheSystemLanguage();

private:
    // Clicks Konec inside an event loop of its own; true if the answer ended that loop the way
    // the program ends: with exit code 0.
    bool clickKonecAndAnswer(std::function<void(QMessageBox *)> answer);
};

bool TestQuit::clickKonecAndAnswer(std::function<void(QMessageBox *)> answer)
{
    // The application's own event loop, as in the program: exit(0) from the window ends it,
    // and QCoreApplication::exec() makes the next loop start afresh.
    constexpr int notEnded = 1;
    QObject context; // ends every timer of this one question when it returns
    whenAsked([answer, &context](QMessageBox *box) {
        answer(box);
        // If the answer did not end the program, end the loop once the question is gone.
        QTimer::singleShot(300, &context, [] { QCoreApplication::exit(notEnded); });
    });
    QTimer::singleShot(0, &context, [this] { QTest::mouseClick(parts->quit, Qt::LeftButton); });
    QTimer::singleShot(10000, &context, [] { QCoreApplication::exit(notEnded); });
    return QCoreApplication::exec() == 0;
}

Q_DECLARE_METATYPE(std::function<void(QMessageBox *)>)

void TestQuit::answers_data()
{
    using Answer = std::function<void(QMessageBox *)>;
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("rolling");
    QTest::addColumn<bool>("ends");

    const Answer yes = [](QMessageBox *box) {
        QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
    };
    const Answer enter = [](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Return); };
    const Answer no
        = [](QMessageBox *box) { QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton); };
    const Answer escape = [](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Escape); };
    const Answer closed = [](QMessageBox *box) { box->close(); };

    for (const bool rolling : { false, true }) {
        const char *state = rolling ? "rolling" : "stopped";
        QTest::addRow("%s, Yes", state) << yes << rolling << true;
        QTest::addRow("%s, Return (Yes is the default)", state) << enter << rolling << true;
        QTest::addRow("%s, No", state) << no << rolling << false;
        QTest::addRow("%s, Escape", state) << escape << rolling << false;
        QTest::addRow("%s, box closed", state) << closed << rolling << false;
    }
}

void TestQuit::answers()
{
    QFETCH(std::function<void(QMessageBox *)>, answer);
    QFETCH(bool, rolling);
    QFETCH(bool, ends);

    QSignalSpy ticks(parts->timer, &QTimer::timeout);
    if (rolling) {
        QTest::mouseClick(parts->start, Qt::LeftButton);
        QVERIFY(ticks.wait(1000));
    }
    int faceAtAnswer = 0;
    qsizetype ticksAtAnswer = 0;
    const bool ended = clickKonecAndAnswer([&](QMessageBox *box) {
        faceAtAnswer = parts->face();
        ticksAtAnswer = ticks.count();
        answer(box);
    });
    QVERIFY(faceAtAnswer != 0);
    QCOMPARE(ended, ends);
    QVERIFY(!QApplication::activeModalWidget());

    if (ends) {
        // Ended at once: the event loop has returned and no tick comes after the answer.
        QVERIFY(!parts->timer->isActive());
        QTest::qWait(500);
        QCOMPARE(ticks.count(), ticksAtAnswer);
        QCOMPARE(parts->face(), faceAtAnswer);
    } else {
        QVERIFY(form->isVisible());
        QCOMPARE(parts->timer->isActive(), rolling);
        if (rolling) {
            const qsizetype count = ticks.count();
            QVERIFY(ticks.wait(1000)); // the roll goes on
            QVERIFY(ticks.count() > count);
        } else {
            QTest::qWait(300);
            QCOMPARE(parts->face(), faceAtAnswer);
            QCOMPARE(ticks.count(), 0);
        }
    }
}

void TestQuit::theQuestion()
{
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::Warning;
    QMessageBox::StandardButtons buttons;
    bool defaultIsYes = false, escapeIsNo = false, ownedByWindow = false, modal = false;
    QVERIFY(!clickKonecAndAnswer([&](QMessageBox *box) {
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = box->standardButtons();
        defaultIsYes
            = box->defaultButton() && box->defaultButton() == box->button(QMessageBox::Yes);
        escapeIsNo = box->escapeButton() && box->escapeButton() == box->button(QMessageBox::No);
        ownedByWindow = box->parentWidget() == form.get();
        modal = box->isModal();
        box->close();
    }));
    QCOMPARE(title, QStringLiteral("Konec"));
    QCOMPARE(text, QString::fromUtf8("Opravdu chce\xc5\xa1 skon\xc4\x8dit? ")); // š, č and a space
    QCOMPARE(text.size(), 23);
    QCOMPARE(icon, QMessageBox::NoIcon);
    QCOMPARE(buttons, QMessageBox::Yes | QMessageBox::No);
    QVERIFY(defaultIsYes);
    QVERIFY(escapeIsNo);
    QVERIFY(ownedByWindow);
    QVERIFY(modal);
}

// The question's words as assistive technology sees them: text that takes no focus, also once
// the style changes. A screen reader may leave words that take the focus out of what it reads
// of the box as it goes up (Orca 51 does).
void TestQuit::wordsTakeNoFocus()
{
    // Outlives the box, which does not own it.
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    QStringList seen;
    QVERIFY(!clickKonecAndAnswer([&](QMessageBox *box) {
        const auto look = [&](const QString &when) {
            QAccessibleInterface *dialog = QAccessible::queryAccessibleInterface(box);
            for (int i = 0; dialog && i < dialog->childCount(); ++i) {
                QAccessibleInterface *child = dialog->child(i);
                if (child && child->role() == QAccessible::StaticText
                    && child->text(QAccessible::Name).startsWith(QStringLiteral("Opravdu")))
                    seen << when + (child->state().focusable ? " focusable" : " plain");
            }
        };
        look(QStringLiteral("at first"));
        box->setStyle(fusion.get());
        look(QStringLiteral("after a new style"));
        box->close();
    }));
    QCOMPARE(seen, QStringList({ "at first plain", "after a new style plain" }));
}

void TestQuit::windowTakesNoInputWhileAsking()
{
    QVERIFY(!clickKonecAndAnswer([this](QMessageBox *box) {
        // Clicks on the window behind the question go nowhere. (Sent to the window, as the
        // windowing system does, not straight to the button.)
        QTest::mouseClick(
            form->windowHandle(), Qt::LeftButton, {}, parts->start->geometry().center());
        QVERIFY(!parts->timer->isActive());
        QTest::keyClick(box, Qt::Key_Escape);
    }));
    QVERIFY(!parts->timer->isActive());
}

void TestQuit::labelsInTheSystemLanguage_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("yes");
    QTest::addColumn<QString>("no");
    // Under Qt's own theme, and under Plasma's (plasma-integration, what every Plasma 6 session
    // loads), which has words of its own for the buttons.
    for (const char *theme : { "", "plasma" }) {
        const char *under = *theme ? ", Plasma's theme" : "";
        QTest::addRow("Czech%s", under) << theme << "cs_CZ.UTF-8"
                                        << "Ano"
                                        << "Ne";
        QTest::addRow("English%s", under) << theme << "en_GB.UTF-8"
                                          << "Yes"
                                          << "No";
        QTest::addRow("German%s", under) << theme << "de_DE.UTF-8"
                                         << "Ja"
                                         << "Nein";
        QTest::addRow("C%s", under) << theme << "C.UTF-8"
                                    << "Yes"
                                    << "No";
        // Cornish: a locale the C library has, in a language Qt has no translation for.
        QTest::addRow("no translation%s", under) << theme << "kw_GB.UTF-8"
                                                 << "Yes"
                                                 << "No";
    }
}

// The language is read once per process, so each language gets a process of its own: this
// test program again, started as the program is, in that language.
void TestQuit::labelsInTheSystemLanguage()
{
    QFETCH(QString, theme);
    QFETCH(QString, lang);
    QFETCH(QString, yes);
    QFETCH(QString, no);

    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *variable : { "LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE" })
        env.insert(QLatin1String(variable), lang);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const bool plasma = theme == QLatin1String("plasma");
    if (plasma) {
        if (!QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::PluginsPath)
                + QLatin1String("/platformthemes/") + QLatin1String(PlasmasThemeFile)))
            QSKIP("Plasma's Qt 6 theme is not installed (plasma-integration, Debian 13)");
        // As in a Plasma session, with a settings folder of its own.
        env.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("KDE"));
        env.insert(QStringLiteral("KDE_SESSION_VERSION"), QStringLiteral("6"));
        env.insert(QStringLiteral("QT_QPA_PLATFORMTHEME"), QStringLiteral("kde"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), runtime.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("HOME"), runtime.path());
    } else {
        env.remove(QStringLiteral("QT_QPA_PLATFORMTHEME"));
        env.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));
    }
    QProcess child;
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), { QLatin1String(LabelsChild) });
    QVERIFY(child.waitForFinished(20000));
    const QString messages = QString::fromUtf8(child.readAllStandardError());
    QVERIFY2(child.exitCode() == 0, qPrintable(messages));
    QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n')),
        QStringList({ yes, no, plasma ? QStringLiteral("Plasma's theme") : QString(), QString() }));
    if (plasma)
        return; // Plasma's theme has its own remarks
    // Falling back to English is quiet. The offscreen platform's own remark is not ours.
    QStringList lines = messages.split(QLatin1Char('\n'));
    lines.removeAll(QStringLiteral("This plugin does not support propagateSizeHints()"));
    lines.removeAll(QString());
    QCOMPARE(lines.join(QLatin1Char('\n')), QString());
}

// In the child: start as the program does, ask, and print the labels of Yes and No.
static int printLabels(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QtTranslations::install(app);
    Form1 form;
    form.showCentred();
    auto *quit = form.findChild<QPushButton *>(QStringLiteral("Command3"));
    whenAsked([](QMessageBox *box) {
        std::printf("%s\n%s\n%s\n", qPrintable(plain(box->button(QMessageBox::Yes)->text())),
            qPrintable(plain(box->button(QMessageBox::No)->text())),
            plasmasThemeMapped() ? "Plasma's theme" : "");
        box->close();
        QCoreApplication::exit(0);
    });
    QTimer::singleShot(0, quit, [quit] { quit->click(); });
    QTimer::singleShot(10000, qApp, [] { QCoreApplication::exit(1); });
    return QCoreApplication::exec();
}

int main(int argc, char *argv[])
{
    if (argc == 2 && std::strcmp(argv[1], LabelsChild) == 0)
        return printLabels(argc, argv);
    QApplication app(argc, argv);
    QTEST_SET_MAIN_SOURCE_PATH
    TestQuit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_quit.moc"

// SPDX-FileCopyrightText: 2026 The Ruvelka developers
// SPDX-License-Identifier: MIT

#include "facerule.h"
#include "rollgenerator.h"
#include "windowtesthelpers.h"

#include <QAccessible>
#include <QApplication>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

class TestForm1 : public WindowTest
{
    Q_OBJECT

private slots:
    void initialState();
    void focusOnStartBeforeShowing();
    void holders();
    void geometry_data();
    void geometry();
    void fixedWindow();
    void centred();
    void grownWithText_data();
    void grownWithText();
    void tabOrder();
    void startStop_data();
    void startStop();
    void keyboardPressesTheFocusedButton();
    void ticksShowTheGeneratorsFaces();
    void stopFreezesTheFace();
    void rollGoesOnWhereItStopped();
    void accessibleDie_data();
    void accessibleDie();
    void accessibleButtons();
    void oneDieToAssistiveTechnology();
    void throwIsAnnounced();
    void focusMarkOutsideTheDie();
};

void TestForm1::initialState()
{
    QCOMPARE(form->windowTitle(), QStringLiteral("Ruvelka"));
    QCOMPARE(parts->start->text(), QStringLiteral("Start"));
    QCOMPARE(parts->stop->text(), QStringLiteral("Stop"));
    QCOMPARE(parts->quit->text(), QStringLiteral("Konec"));
    QCOMPARE(parts->face(), 1);
    QVERIFY(parts->die->isVisible());
    QVERIFY(!parts->timer->isActive());
    QCOMPARE(parts->timer->interval(), 200);
    QCOMPARE(parts->timer->timerType(), Qt::PreciseTimer);
    QCOMPARE(QApplication::focusWidget(), parts->start);
    for (QPushButton *button : { parts->start, parts->stop, parts->quit }) {
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
    }
    // Nothing happens by itself before Start.
    QTest::qWait(500);
    QCOMPARE(parts->face(), 1);
}

// Activating a window focuses the first control of its tab chain, which is Start: so the start
// focus is looked at before the window is shown, where nothing else would give it.
void TestForm1::focusOnStartBeforeShowing()
{
    Form1 fresh;
    QVERIFY(!fresh.isVisible());
    QCOMPARE(fresh.focusWidget(), fresh.findChild<QPushButton *>(QStringLiteral("Command1")));
}

void TestForm1::holders()
{
    for (int face = 1; face <= 6; ++face) {
        const auto *holder = form->findChild<DieView *>(QStringLiteral("P%1").arg(face));
        QVERIFY(holder);
        QVERIFY(holder->isHidden());
        QCOMPARE(holder->focusPolicy(), Qt::NoFocus);
        QCOMPARE(holder->size(), QSize(65, 65));
        QCOMPARE(ReferenceFaces::faceOf(holder->facePixmap().toImage()), face);
        QVERIFY(holder->x() >= 213); // right of the client area
    }
}

void TestForm1::geometry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("Start") << "Command1" << QRect(8, 8, 89, 33);
    QTest::newRow("Stop") << "Command2" << QRect(104, 8, 89, 33);
    QTest::newRow("Konec") << "Command3" << QRect(56, 136, 89, 33);
    QTest::newRow("die") << "Tolnek" << QRect(72, 56, 65, 65);
    QTest::newRow("P1") << "P1" << QRect(224, 8, 65, 65);
    QTest::newRow("P6") << "P6" << QRect(296, 136, 65, 65);
}

void TestForm1::geometry()
{
    QFETCH(QString, name);
    QFETCH(QRect, expected);
    const auto *widget = form->findChild<QWidget *>(name);
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), expected);
}

void TestForm1::fixedWindow()
{
    QCOMPARE(form->size(), QSize(213, 174));
    QCOMPARE(form->minimumSize(), QSize(213, 174));
    QCOMPARE(form->maximumSize(), QSize(213, 174));
    const Qt::WindowFlags flags = form->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::WindowTitleHint);
    QVERIFY(flags & Qt::CustomizeWindowHint); // only the boxes asked for
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));

    // The die's picture sits inside a frame two pixels wide on every side.
    QCOMPARE(parts->die->frameWidth(), 2);
    QCOMPARE(parts->die->contentsRect(), QRect(2, 2, 61, 61));
    QCOMPARE(parts->die->frameShadow(), QFrame::Sunken);
}

void TestForm1::centred()
{
    const QRect screen = form->screen()->availableGeometry();
    const QRect frame = form->frameGeometry();
    QVERIFY2(qAbs(frame.center().x() - screen.center().x()) <= 1,
        qPrintable(QString::number(frame.x())));
    QVERIFY2(qAbs(frame.center().y() - screen.center().y()) <= 1,
        qPrintable(QString::number(frame.y())));
}

void TestForm1::grownWithText_data()
{
    QTest::addColumn<qreal>("factor");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QRect>("start");
    QTest::addColumn<QRect>("stop");
    QTest::addColumn<QRect>("quit");
    QTest::addColumn<QRect>("die");
    QTest::addColumn<QRect>("picture"); // inside the die's frame
    // The layout's twips at 15 to the pixel, times the factor, each edge on the nearest pixel.
    QTest::newRow("twice") << 2.0 << QSize(426, 348) << QRect(16, 16, 178, 66)
                           << QRect(208, 16, 178, 66) << QRect(112, 272, 178, 66)
                           << QRect(144, 112, 130, 130) << QRect(4, 4, 122, 122);
    QTest::newRow("24 pt against 10")
        << 2.4 << QSize(511, 418) << QRect(19, 19, 214, 79) << QRect(250, 19, 213, 79)
        << QRect(134, 326, 214, 80) << QRect(173, 134, 156, 156) << QRect(5, 5, 146, 146);
    QTest::newRow("one and a half")
        << 1.5 << QSize(320, 261) << QRect(12, 12, 134, 50) << QRect(156, 12, 134, 50)
        << QRect(84, 204, 134, 50) << QRect(108, 84, 98, 98) << QRect(3, 3, 92, 92);
}

void TestForm1::grownWithText()
{
    QFETCH(qreal, factor);
    QFETCH(QSize, window);
    parts->start->click();
    for (int i = 0; i < 3; ++i)
        QTest::qWait(210);
    parts->stop->click();
    const QImage shown = parts->die->facePixmap().toImage();
    const QPoint middle = form->frameGeometry().center();

    form->setTextSize(factor, 1);
    QCOMPARE(form->size(), window);
    QCOMPARE(form->minimumSize(), window);
    QCOMPARE(form->maximumSize(), window);
    QTEST(parts->start->geometry(), "start");
    QTEST(parts->stop->geometry(), "stop");
    QTEST(parts->quit->geometry(), "quit");
    QTEST(parts->die->geometry(), "die");
    QTEST(parts->die->contentsRect(), "picture");
    // The die keeps its face, drawn for the pixels inside its frame: at a whole factor the
    // face's own pixels made square blocks.
    const QImage grown = parts->die->facePixmap().toImage();
    QCOMPARE(grown.size(), parts->die->contentsRect().size() * form->devicePixelRatioF());
    if (factor == qRound(factor))
        QCOMPARE(ReferenceFaces::faceOf(grown), ReferenceFaces::faceOf(shown));
    // It grows about its middle.
    QVERIFY(QTest::qWaitFor([&] { return form->size() == window; }));
    QVERIFY2((form->frameGeometry().center() - middle).manhattanLength() <= 2,
        qPrintable(QStringLiteral("middle %1,%2 before, %3,%4 after")
                       .arg(middle.x())
                       .arg(middle.y())
                       .arg(form->frameGeometry().center().x())
                       .arg(form->frameGeometry().center().y())));

    form->setTextSize(1, 1);
    QCOMPARE(form->size(), QSize(213, 174));
    QCOMPARE(parts->die->contentsRect(), QRect(2, 2, 61, 61));
    QCOMPARE(ReferenceFaces::faceOf(parts->die->facePixmap().toImage()), ReferenceFaces::faceOf(shown));
}

void TestForm1::tabOrder()
{
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QCOMPARE(QApplication::focusWidget(), parts->start);
    const QList<QWidget *> cycle { parts->stop, parts->quit, parts->die, parts->start,
        parts->stop };
    for (QWidget *next : cycle) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
    const QList<QWidget *> back { parts->start, parts->die, parts->quit };
    for (QWidget *previous : back) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), previous);
    }
}

void TestForm1::startStop_data()
{
    QTest::addColumn<bool>("rolling");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("rollingAfter");
    QTest::newRow("stopped, Start") << false << "Command1" << true;
    QTest::newRow("stopped, Stop") << false << "Command2" << false;
    QTest::newRow("rolling, Start") << true << "Command1" << true;
    QTest::newRow("rolling, Stop") << true << "Command2" << false;
}

void TestForm1::startStop()
{
    QFETCH(bool, rolling);
    QFETCH(QString, button);
    QFETCH(bool, rollingAfter);
    if (rolling)
        QTest::mouseClick(parts->start, Qt::LeftButton);
    QCOMPARE(parts->timer->isActive(), rolling);
    const int before = parts->face();
    QTest::mouseClick(form->findChild<QPushButton *>(button), Qt::LeftButton);
    QCOMPARE(parts->timer->isActive(), rollingAfter);
    // A click only switches the roll: it draws nothing itself.
    QCOMPARE(parts->face(), before);
}

void TestForm1::keyboardPressesTheFocusedButton()
{
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QTest::keyClick(parts->start, Qt::Key_Space);
    QVERIFY(parts->timer->isActive());
    QTest::keyClick(parts->start, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), parts->stop);
    QTest::keyClick(parts->stop, Qt::Key_Space);
    QVERIFY(!parts->timer->isActive());
}

void TestForm1::ticksShowTheGeneratorsFaces()
{
    // A window of its own: every new window starts from the generator's first draw.
    RollGenerator expected;
    QSignalSpy ticks(parts->timer, &QTimer::timeout);
    QTest::mouseClick(parts->start, Qt::LeftButton);
    int seen = 0;
    while (seen < 6) {
        QVERIFY(ticks.wait(1000));
        // The window's own handler runs before the spy hears the same tick; a late test may
        // catch several ticks at once, and the die then shows the latest.
        int face = 0;
        for (; seen < ticks.count(); ++seen)
            face = faceForDraw(expected.draw());
        QCOMPARE(parts->face(), face);
    }
}

void TestForm1::stopFreezesTheFace()
{
    QSignalSpy ticks(parts->timer, &QTimer::timeout);
    QTest::mouseClick(parts->start, Qt::LeftButton);
    QVERIFY(ticks.wait(1000));
    QTest::mouseClick(parts->stop, Qt::LeftButton);
    const int result = parts->face();
    QVERIFY(result >= 1 && result <= 6);
    const int count = ticks.count();
    QTest::qWait(700);
    QCOMPARE(ticks.count(), count);
    QCOMPARE(parts->face(), result);
}

void TestForm1::rollGoesOnWhereItStopped()
{
    RollGenerator expected;
    QSignalSpy ticks(parts->timer, &QTimer::timeout);
    QTest::mouseClick(parts->start, Qt::LeftButton);
    QVERIFY(ticks.wait(1000));
    QTest::mouseClick(parts->stop, Qt::LeftButton);
    int face = 0;
    for (qsizetype i = 0; i < ticks.count(); ++i)
        face = faceForDraw(expected.draw());
    QCOMPARE(parts->face(), face);
    // Start again: the next tick shows the next draw, not the first one over again.
    QTest::mouseClick(parts->start, Qt::LeftButton);
    const qsizetype before = ticks.count();
    QVERIFY(ticks.wait(1000));
    for (qsizetype i = before; i < ticks.count(); ++i)
        face = faceForDraw(expected.draw());
    QCOMPARE(parts->face(), face);
}

void TestForm1::accessibleDie_data()
{
    QTest::addColumn<int>("face");
    QTest::addColumn<QString>("description");
    QTest::newRow("1") << 1 << "1 oko";
    QTest::newRow("2") << 2 << "2 oka";
    QTest::newRow("3") << 3 << "3 oka";
    QTest::newRow("4") << 4 << "4 oka";
    QTest::newRow("5") << 5 << "5 ok";
    QTest::newRow("6") << 6 << "6 ok";
}

void TestForm1::accessibleDie()
{
    QFETCH(int, face);
    QFETCH(QString, description);
    QAccessibleInterface *die = QAccessible::queryAccessibleInterface(parts->die);
    QVERIFY(die);
    QCOMPARE(die->text(QAccessible::Name), QStringLiteral("Kostka"));
    QCOMPARE(die->role(), QAccessible::Graphic);
    QCOMPARE(die->text(QAccessible::Description), QStringLiteral("1 oko")); // before any roll
    // Roll until the die shows the face (the generator's sequence has every face early on).
    QSignalSpy ticks(parts->timer, &QTimer::timeout);
    QTest::mouseClick(parts->start, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(parts->face(), face, 20000);
    QTest::mouseClick(parts->stop, Qt::LeftButton);
    QCOMPARE(parts->face(), face);
    QCOMPARE(die->text(QAccessible::Description), description);
}

void TestForm1::accessibleButtons()
{
    const std::pair<QPushButton *, QString> buttons[] = {
        { parts->start, QStringLiteral("Start") },
        { parts->stop, QStringLiteral("Stop") },
        { parts->quit, QStringLiteral("Konec") },
    };
    for (const auto &[button, caption] : buttons) {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(button);
        QVERIFY(accessible);
        QCOMPARE(accessible->role(), QAccessible::Button);
        QCOMPARE(accessible->text(QAccessible::Name), caption);
    }
}

namespace {

void collect(QAccessibleInterface *node, QList<QAccessibleInterface *> &all)
{
    for (int i = 0; i < node->childCount(); ++i) {
        if (QAccessibleInterface *child = node->child(i)) {
            all << child;
            collect(child, all);
        }
    }
}

QList<QAccessibleInterface *> accessibleTree(QWidget *window)
{
    QList<QAccessibleInterface *> all;
    collect(QAccessible::queryAccessibleInterface(window), all);
    return all;
}

} // namespace

// The pictures held out of sight are no dice: a client that looks the die up by its name finds
// the one on the screen.
void TestForm1::oneDieToAssistiveTechnology()
{
    QList<QObject *> dice;
    QStringList names;
    for (QAccessibleInterface *node : accessibleTree(form.get())) {
        names << node->text(QAccessible::Name);
        if (node->text(QAccessible::Name) == QLatin1String("Kostka"))
            dice << node->object();
    }
    QCOMPARE(dice, QList<QObject *> { parts->die });
    for (const char *caption : { "Start", "Stop", "Konec" })
        QVERIFY2(names.contains(QLatin1String(caption)), qPrintable(names.join(u',')));
    for (int face = 1; face <= 6; ++face) {
        QObject *holder = form->findChild<QObject *>(QStringLiteral("P%1").arg(face));
        for (QAccessibleInterface *node : accessibleTree(form.get()))
            QVERIFY(node->object() != holder);
    }
}

namespace {

// What the program tells assistive technology by itself, in order: the words of every
// announcement (Qt 6.8 and newer) and the name of every notification that appears.
QStringList told;

void recordTold(QAccessibleEvent *event)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    if (event->type() == QAccessible::Announcement) {
        told << static_cast<QAccessibleAnnouncementEvent *>(event)->message();
        return;
    }
#endif
    QAccessibleInterface *node = event->accessibleInterface();
    if (event->type() == QAccessible::ObjectShow && node
        && node->role() == QAccessible::Notification)
        told << node->text(QAccessible::Name);
}

} // namespace

// When Stop ends a roll, assistive technology is told the face in words, once; Stop on a die
// that is not rolling and the roll itself tell nothing.
void TestForm1::throwIsAnnounced()
{
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    // Assistive technology listens: the platform's accessibility is active, and what the
    // window tells it is recorded.
    QPlatformAccessibility *platform
        = QGuiApplicationPrivate::platformIntegration()->accessibility();
    QVERIFY(platform);
    told.clear();
    QAccessible::installUpdateHandler(recordTold);
    platform->setActive(true);
    const auto restore = qScopeGuard([platform] {
        platform->setActive(false);
        QAccessible::installUpdateHandler(nullptr);
    });
    QTest::keyClick(parts->stop, Qt::Key_Space);
    QCOMPARE(told, QStringList());

    QSignalSpy ticks(parts->timer, &QTimer::timeout);
    QTest::keyClick(parts->start, Qt::Key_Space);
    QVERIFY(ticks.wait(1000));
    QVERIFY(ticks.wait(1000));
    QCOMPARE(told, QStringList());
    QTest::keyClick(parts->start, Qt::Key_Tab);
    const QImage before = form->grab().toImage();
    QTest::keyClick(parts->stop, Qt::Key_Space);
    const QStringList words { "", "1 oko", "2 oka", "3 oka", "4 oka", "5 ok", "6 ok" };
    QCOMPARE(told, QStringList { words.at(parts->face()) });
    // Nothing changes on the screen, and the focus stays on Stop.
    QCOMPARE(form->grab().toImage(), before);
    QCOMPARE(QApplication::focusWidget(), parts->stop);
    // Another throw is told as the first was.
    told.clear();
    QTest::keyClick(parts->stop, Qt::Key_Backtab);
    QTest::keyClick(parts->start, Qt::Key_Space);
    QVERIFY(ticks.wait(1000));
    QTest::keyClick(parts->start, Qt::Key_Tab);
    QTest::keyClick(parts->stop, Qt::Key_Space);
    QCOMPARE(told, QStringList { words.at(parts->face()) });
}

// With the focus on the die the style's focus mark goes round it; the die's 65 x 65 pixels stay
// as they are, and once the focus moves on the window is as it was.
void TestForm1::focusMarkOutsideTheDie()
{
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    const auto shot
        = [this] { return form->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    const auto tab = [](int times) {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    };
    const QRect die(72, 56, 65, 65);
    const QRect konec(56, 136, 89, 33);
    tab(2);
    QCOMPARE(QApplication::focusWidget(), parts->quit);
    const QImage before = shot();
    tab(1);
    QCOMPARE(QApplication::focusWidget(), parts->die);
    const QImage focused = shot();
    QCOMPARE(focused.copy(die), before.copy(die));
    int mark = 0;
    for (int y = 0; y < before.height(); ++y) {
        for (int x = 0; x < before.width(); ++x) {
            if (focused.pixel(x, y) == before.pixel(x, y) || konec.contains(x, y))
                continue;
            // Round the die, close to it.
            QVERIFY2(die.adjusted(-4, -4, 4, 4).contains(x, y),
                qPrintable(QStringLiteral("changed at %1, %2").arg(x).arg(y)));
            ++mark;
        }
    }
    QVERIFY2(mark >= 4 * 65, qPrintable(QString::number(mark))); // all the way round
    tab(3);
    QCOMPARE(QApplication::focusWidget(), parts->quit);
    QCOMPARE(shot(), before);
}

QTEST_MAIN(TestForm1)
#include "tst_form1.moc"

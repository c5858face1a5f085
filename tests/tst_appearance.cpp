// SPDX-FileCopyrightText: 2026 The Ruvelka developers
// SPDX-License-Identifier: MIT

#include "appearance.h"
#include "kdeglobals.h"
#include "palettes.h"
#include "windowtesthelpers.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QScopeGuard>
#include <QStyle>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

// WCAG 2.1's relative luminance of an sRGB colour, and the contrast ratio of two.
double luminance(QRgb rgb)
{
    const auto linear = [](int component) {
        const double c = component / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(rgb)) + 0.7152 * linear(qGreen(rgb)) + 0.0722 * linear(qBlue(rgb));
}

double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// WCAG 2.1: 7 : 1 for text at level AAA (1.4.6), 3 : 1 for a control's outline (1.4.11).
constexpr double TextContrast = 7.0;
constexpr double OutlineContrast = 3.0;

using Scheme = Appearance::Wish::Scheme;

QImage shot(QWidget *widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The pixel of a picture that stands out most from a colour.
QRgb strongest(const QImage &picture, const QRect &area, QRgb against)
{
    QRgb best = against;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (contrast(picture.pixel(x, y), against) > contrast(best, against))
                best = picture.pixel(x, y);
    return best;
}

} // namespace

class TestAppearance : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void contrast_data();
    void contrast();
    void die_data();
    void die();
    void question_data();
    void question();
    void focusOutline_data();
    void focusOutline();
    void drawnAtOnce_data();
    void drawnAtOnce();
    void kdeColours();
    void kdeGlobalsCascade();
    void dieFrameSunken_data();
    void dieFrameSunken();
    void toolkitsOwnAgain();
    void lightWhereToolkitIsDark();

private:
    // The window in the style of the test's row, its parts found.
    bool showInRowsStyle();

    // Each test function puts its style on before it makes its window.
    std::unique_ptr<Form1> form;
    std::unique_ptr<WindowParts> parts;
};

void TestAppearance::cleanup()
{
    parts.reset();
    form.reset();
    Appearance::apply(*qApp, {});
}

namespace {

void addStyles()
{
    QTest::addColumn<int>("scheme");
    QTest::addColumn<bool>("highContrast");
    QTest::addColumn<QRgb>("window");
    // Fusion's light window; libadwaita's dark one; black on white, white on black.
    QTest::newRow("light") << int(Scheme::NoPreference) << false << qRgb(239, 239, 239);
    QTest::newRow("dark") << int(Scheme::Dark) << false << qRgb(36, 36, 36);
    QTest::newRow("high contrast") << int(Scheme::NoPreference) << true << qRgb(255, 255, 255);
    QTest::newRow("high contrast, dark") << int(Scheme::Dark) << true << qRgb(0, 0, 0);
}

std::unique_ptr<Form1> showWindow(int scheme, bool highContrast)
{
    Appearance::apply(*qApp, { Scheme(scheme), highContrast });
    auto form = std::make_unique<Form1>();
    form->showCentred();
    if (!QTest::qWaitForWindowExposed(form.get()))
        return {};
    return form;
}

} // namespace

bool TestAppearance::showInRowsStyle()
{
    QFETCH(int, scheme);
    QFETCH(bool, highContrast);
    form = showWindow(scheme, highContrast);
    if (form)
        parts = std::make_unique<WindowParts>(*form);
    return bool(form);
}

void TestAppearance::contrast_data()
{
    addStyles();
}

void TestAppearance::contrast()
{
    QFETCH(bool, highContrast);
    QFETCH(QRgb, window);
    QVERIFY(showInRowsStyle());

    const QImage picture = shot(form.get());
    QCOMPARE(picture.pixel(20, 95), window);
    const QPalette &palette = form->palette();
    QVERIFY2(::contrast(palette.color(QPalette::WindowText).rgb(), window) >= TextContrast,
        "window text on the window");

    for (QPushButton *button : { parts->start, parts->stop, parts->quit }) {
        const QImage face = shot(button);
        const QRgb ground = face.pixel(4, 4);
        const QRgb caption = strongest(face, face.rect().adjusted(3, 3, -3, -3), ground);
        QVERIFY2(::contrast(caption, ground) >= TextContrast,
            qPrintable(QStringLiteral("%1: caption %2 on %3")
                           .arg(button->text(), QColor(caption).name(), QColor(ground).name())));
        if (highContrast) {
            // The outermost pixels of the button, against the window round it.
            const QPoint at = button->geometry().topLeft();
            for (const QPoint edge :
                { QPoint(0, button->height() / 2), QPoint(button->width() / 2, 0),
                    QPoint(button->width() - 1, button->height() / 2),
                    QPoint(button->width() / 2, button->height() - 1) }) {
                const QRgb outline = picture.pixel(at + edge);
                QVERIFY2(::contrast(outline, window) >= OutlineContrast,
                    qPrintable(
                        QStringLiteral("%1: outline %2 on %3")
                            .arg(button->text(), QColor(outline).name(), QColor(window).name())));
            }
        }
    }
}

void TestAppearance::die_data()
{
    addStyles();
}

void TestAppearance::die()
{
    QFETCH(bool, highContrast);
    QFETCH(QRgb, window);
    QVERIFY(showInRowsStyle());

    // The picture inside the two-pixel frame, exactly face 1, whatever the style.
    const QImage view = shot(parts->die);
    QCOMPARE(ReferenceFaces::faceOf(view.copy(2, 2, 61, 61)), 1);
    QSet<QRgb> frame;
    for (int y = 0; y < view.height(); ++y)
        for (int x = 0; x < view.width(); ++x)
            if (x < 2 || y < 2 || x >= view.width() - 2 || y >= view.height() - 2)
                frame << view.pixel(x, y);
    QVERIFY2(!frame.contains(window) || frame.size() > 1, "the frame does not show");
    if (highContrast) {
        // One solid line, in the text's colour.
        const QRgb ink = window == qRgb(0, 0, 0) ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
        QCOMPARE(frame, QSet<QRgb> { ink });
    }
}

void TestAppearance::question_data()
{
    addStyles();
}

void TestAppearance::question()
{
    QFETCH(int, scheme);
    QFETCH(bool, highContrast);
    QFETCH(QRgb, window);
    Appearance::apply(*qApp, { Scheme(scheme), highContrast });
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Konec"),
        QStringLiteral("Opravdu chceš skončit? "), QMessageBox::Yes | QMessageBox::No);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QImage picture = shot(&box);
    QCOMPARE(picture.pixel(3, 3), window);
    const QRgb text
        = strongest(picture, QRect(0, 0, picture.width(), picture.height() / 2), window);
    QVERIFY2(::contrast(text, window) >= TextContrast, qPrintable(QColor(text).name()));
}

void TestAppearance::focusOutline_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("high contrast") << false;
    QTest::newRow("high contrast, dark") << true;
}

namespace {

// How many pixels deep a button's outline is in the ink, at the middle of each side: 0
// where a side has none.
QList<int> outlineDepths(const QImage &button, QRgb ink)
{
    const int w = button.width();
    const int h = button.height();
    const struct
    {
        QPoint from;
        QPoint inward;
    } sides[] = {
        { { w / 2, 0 }, { 0, 1 } },
        { { w / 2, h - 1 }, { 0, -1 } },
        { { 0, h / 2 }, { 1, 0 } },
        { { w - 1, h / 2 }, { -1, 0 } },
    };
    QList<int> depths;
    for (const auto &side : sides) {
        int depth = 0;
        for (QPoint at = side.from; button.rect().contains(at) && button.pixel(at) == ink;
             at += side.inward)
            ++depth;
        depths << depth;
    }
    return depths;
}

} // namespace

void TestAppearance::focusOutline()
{
    // In high contrast every button is drawn inside a one-pixel outline in the ink, and the
    // one with the keyboard's focus inside one of two pixels.
    QFETCH(bool, dark);
    form = showWindow(int(dark ? Scheme::Dark : Scheme::NoPreference), true);
    QVERIFY(form);
    parts = std::make_unique<WindowParts>(*form);
    const QRgb ink = dark ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    const QList<QPushButton *> buttons { parts->start, parts->stop, parts->quit };
    // The focus moved with the keyboard, as the outline is for, on to a button: each of them
    // in turn.
    int focused = 0;
    for (int step = 0; step < 8 && focused < buttons.size(); ++step) {
        QVERIFY(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        const auto button = std::ranges::find_if(buttons, &QWidget::hasFocus);
        if (button == buttons.end())
            continue;
        ++focused;
        for (QPushButton *other : buttons) {
            const QList<int> depths = outlineDepths(shot(other), ink);
            const int expected = other == *button ? 2 : 1;
            QStringList seen;
            for (const int depth : depths)
                seen << QString::number(depth);
            QVERIFY2(depths == QList<int>(4, expected),
                qPrintable(QStringLiteral("%1, the focus on %2: outline %3 px deep (top, bottom, "
                                          "left, right), not %4")
                               .arg(other->text(), (*button)->text(), seen.join(u", "))
                               .arg(expected)));
        }
    }
    QVERIFY2(focused >= 2, "Tab did not bring the focus to the buttons");
}

void TestAppearance::drawnAtOnce_data()
{
    addStyles();
}

void TestAppearance::drawnAtOnce()
{
    // A window already shown, as at start-up when the desktop's answer is taken just before
    // the first frame: the very next frame is in the style, with no event handled in between.
    QFETCH(int, scheme);
    QFETCH(bool, highContrast);
    QFETCH(QRgb, window);
    form = showWindow(int(Scheme::NoPreference), false);
    QVERIFY(form);
    Appearance::apply(*qApp, { Scheme(scheme), highContrast });
    QCOMPARE(shot(form.get()).pixel(20, 95), window);
}

void TestAppearance::kdeColours()
{
    // Breeze Dark's own colours, as KDE's portal hands them on.
    const Palettes::KdeColours colours {
        { QStringLiteral("Colors:Window"),
            { { QStringLiteral("BackgroundNormal"), QStringLiteral("42,46,50") },
                { QStringLiteral("ForegroundNormal"), QStringLiteral("252,252,252") } } },
        { QStringLiteral("Colors:Button"),
            { { QStringLiteral("BackgroundNormal"), QStringLiteral("49,54,59") },
                { QStringLiteral("ForegroundNormal"), QStringLiteral("252,252,252") } } },
        { QStringLiteral("Colors:View"),
            { { QStringLiteral("BackgroundNormal"), QStringLiteral("27,30,32") },
                { QStringLiteral("ForegroundNormal"), QStringLiteral("252,252,252") } } },
        { QStringLiteral("Colors:Selection"),
            { { QStringLiteral("BackgroundNormal"), QStringLiteral("61,174,233") } } },
    };
    const auto palette = Palettes::fromKde(colours, QApplication::palette());
    QVERIFY(palette);
    QCOMPARE(palette->color(QPalette::Window), QColor(42, 46, 50));
    QCOMPARE(palette->color(QPalette::WindowText), QColor(252, 252, 252));
    QCOMPARE(palette->color(QPalette::Button), QColor(49, 54, 59));
    QCOMPARE(palette->color(QPalette::ButtonText), QColor(252, 252, 252));
    QCOMPARE(palette->color(QPalette::Base), QColor(27, 30, 32));
    QCOMPARE(palette->color(QPalette::Text), QColor(252, 252, 252));
    QCOMPARE(palette->color(QPalette::Highlight), QColor(61, 174, 233));
    QVERIFY(Palettes::isDark(*palette));
    // No button colour, no scheme: the palette is left as it is.
    QVERIFY(!Palettes::fromKde({}, QApplication::palette()));
}

namespace {

bool writeFile(const QString &path, const QByteArray &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

} // namespace

void TestAppearance::kdeGlobalsCascade()
{
    // The user's kdeglobals as Plasma's settings write it for Breeze Dark with a 16-point font,
    // and a system-wide one under it that a distribution ships (Breeze Light's colours), as the
    // cascade of $XDG_CONFIG_HOME and $XDG_CONFIG_DIRS has them.
    QTemporaryDir home;
    QTemporaryDir system;
    QVERIFY(home.isValid() && system.isValid());
    QVERIFY(writeFile(home.filePath(QStringLiteral("kdeglobals")),
        "[Colors:Window]\nBackgroundNormal=42,46,50\nForegroundNormal=252,252,252\n\n"
        "[General]\nColorScheme=BreezeDark\nfont=Noto Sans,16,-1,5,50,0,0,0,0,0\n"));
    QVERIFY(writeFile(system.filePath(QStringLiteral("kdeglobals")),
        "[Colors:Window]\nBackgroundNormal=239,240,241\n\n"
        "[Colors:Button]\nBackgroundNormal=252,252,252\nForegroundNormal=35,38,41\n\n"
        "[General]\nfont=Noto Sans,10,-1,5,50,0,0,0,0,0\n"));
    const QByteArray savedHome = qgetenv("XDG_CONFIG_HOME");
    const QByteArray savedDirs = qgetenv("XDG_CONFIG_DIRS");
    const auto restore = qScopeGuard([&] {
        qputenv("XDG_CONFIG_HOME", savedHome);
        qputenv("XDG_CONFIG_DIRS", savedDirs);
    });
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(system.path()));

    // Each key from the first file that has it.
    const auto palette = Palettes::fromKde(KdeGlobals::colours(), QApplication::palette());
    QVERIFY(palette);
    QCOMPARE(palette->color(QPalette::Window), QColor(42, 46, 50));
    QCOMPARE(palette->color(QPalette::WindowText), QColor(252, 252, 252));
    QCOMPARE(palette->color(QPalette::Button), QColor(252, 252, 252));
    QCOMPARE(palette->color(QPalette::ButtonText), QColor(35, 38, 41));
    const auto font = KdeGlobals::font();
    QVERIFY(font);
    QCOMPARE(font->family(), QStringLiteral("Noto Sans"));
    QCOMPARE(font->pointSizeF(), 16.0);

    // The user's file written again, as Plasma's settings write it, without a font of its own
    // and in Breeze Light: read as it is now.
    QVERIFY(writeFile(home.filePath(QStringLiteral("kdeglobals")),
        "[Colors:Window]\nBackgroundNormal=239,240,241\nForegroundNormal=35,38,41\n"));
    const auto light = Palettes::fromKde(KdeGlobals::colours(), QApplication::palette());
    QVERIFY(light);
    QCOMPARE(light->color(QPalette::Window), QColor(239, 240, 241));
    QCOMPARE(KdeGlobals::font().value_or(QFont()).pointSizeF(), 10.0);

    // No kdeglobals at all: no colours, no font.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("none"))));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(system.filePath(QStringLiteral("none"))));
    QVERIFY(KdeGlobals::colours().isEmpty());
    QVERIFY(!KdeGlobals::font());
}

void TestAppearance::dieFrameSunken_data()
{
    // The shades of a sunken frame in palettes as the desktops' themes give them: outer band
    // Dark and Light, inner band Shadow and Midlight.
    QTest::addColumn<QRgb>("dark");
    QTest::addColumn<QRgb>("light");
    QTest::addColumn<QRgb>("shadow");
    QTest::addColumn<QRgb>("midlight");
    QTest::addColumn<QRgb>("window");
    // Plasma's own theme in Breeze Dark, as measured on its window: darker above.
    QTest::newRow("Plasma's theme, Breeze Dark")
        << qRgb(16, 17, 18) << qRgb(64, 70, 76) << qRgb(0, 0, 0) << qRgb(47, 52, 57)
        << qRgb(42, 46, 50);
    // Qt 6.4's built-in KDE theme in Breeze Dark, as measured: it derives Dark lighter than
    // Light, and Shadow lighter than Midlight, for a dark button.
    QTest::newRow("Qt's KDE theme, Breeze Dark")
        << qRgb(98, 108, 118) << qRgb(24, 27, 29) << qRgb(118, 118, 118) << qRgb(37, 41, 44)
        << qRgb(42, 46, 50);
    QTest::newRow("Fusion, light")
        << qRgb(159, 159, 159) << qRgb(255, 255, 255) << qRgb(118, 118, 118) << qRgb(202, 202, 202)
        << qRgb(239, 239, 239);
}

void TestAppearance::dieFrameSunken()
{
    QFETCH(QRgb, dark);
    QFETCH(QRgb, light);
    QFETCH(QRgb, shadow);
    QFETCH(QRgb, midlight);
    QFETCH(QRgb, window);
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Dark, dark);
    palette.setColor(QPalette::Light, light);
    palette.setColor(QPalette::Shadow, shadow);
    palette.setColor(QPalette::Midlight, midlight);
    palette.setColor(QPalette::Window, window);
    const QPalette own = QApplication::palette();
    QApplication::setPalette(palette);
    form = std::make_unique<Form1>();
    form->showCentred();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    parts = std::make_unique<WindowParts>(*form);
    const QImage view = shot(parts->die);
    QApplication::setPalette(own);

    // Each band darker above and to the left than below and to the right, in the theme's own
    // two shades.
    const auto darker = [](QRgb a, QRgb b) { return qGray(a) <= qGray(b) ? a : b; };
    const auto lighter = [](QRgb a, QRgb b) { return qGray(a) <= qGray(b) ? b : a; };
    const int last = view.width() - 1;
    const int middle = last / 2;
    for (const auto &[inset, one, other] :
        { std::tuple { 0, dark, light }, std::tuple { 1, shadow, midlight } }) {
        for (const QPoint above : { QPoint(middle, inset), QPoint(inset, middle) })
            QCOMPARE(QColor(view.pixel(above)), QColor(darker(one, other)));
        for (const QPoint below : { QPoint(middle, last - inset), QPoint(last - inset, middle) })
            QCOMPARE(QColor(view.pixel(below)), QColor(lighter(one, other)));
    }
}

void TestAppearance::toolkitsOwnAgain()
{
    const QPalette own = QApplication::palette();
    const QString style = QApplication::style()->name();
    Appearance::apply(*qApp, { Scheme::Dark, true });
    QVERIFY(QApplication::palette() != own);
    Appearance::apply(*qApp, { Scheme::Light, false }); // Qt's own palette is light already
    QCOMPARE(QApplication::palette(), own);
    QCOMPARE(QApplication::style()->name(), style);
}

void TestAppearance::lightWhereToolkitIsDark()
{
    // A toolkit that has gone dark by itself (a dark GTK theme's name) while the desktop asks
    // for light: Fusion's light window, black text.
    const QPalette own = QApplication::palette();
    QApplication::setPalette(Palettes::dark());
    Appearance::apply(*qApp, { Scheme::Light, false });
    const QPalette palette = QApplication::palette();
    QApplication::setPalette(own);
    QCOMPARE(palette.color(QPalette::Window), QColor(239, 239, 239));
    QCOMPARE(palette.color(QPalette::WindowText), QColor(Qt::black));
    QCOMPARE(palette.color(QPalette::ButtonText), QColor(Qt::black));
}

QTEST_MAIN(TestAppearance)
#include "tst_appearance.moc"

// SPDX-FileCopyrightText: 2026 The Ruvelka developers
// SPDX-License-Identifier: MIT

#include "form1.h"

#include "announcer.h"
#include "dieface.h"
#include "dieview.h"
#include "facerule.h"
#include "quitquestion.h"
#include "textsize.h"
#include "x11frame.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QBackingStore>
#include <QFocusFrame>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace {

// The layout is drawn up in twips, a twentieth of a point: 15 twips make a pixel at 96 dpi.
constexpr int TwipsPerPixel = 15;

constexpr QSize ClientTwips { 3195, 2610 };
constexpr QRect Command1Twips { 120, 120, 1335, 495 };
constexpr QRect Command2Twips { 1560, 120, 1335, 495 };
constexpr QRect Command3Twips { 840, 2040, 1335, 495 };
constexpr QRect TolnekTwips { 1080, 840, 975, 975 };
constexpr int DieViewTwips = 975;
constexpr int HolderLeft[] = { 3360, 4440 }; // two columns right of the client area
constexpr int HolderTop[] = { 120, 1080, 2040 };
// The die's frame, two pixels wide at the layout's own size.
constexpr int DieBorder = 2;

// Pixels of the layout grown `factor` times: every edge on the pixel nearest to it, so that
// what adjoins in the layout adjoins at every size.
int pixels(int twips, qreal factor)
{
    return qRound(twips * factor / TwipsPerPixel);
}

QRect pixels(const QRect &twips, qreal factor)
{
    const int left = pixels(twips.left(), factor);
    const int top = pixels(twips.top(), factor);
    return { left, top, pixels(twips.left() + twips.width(), factor) - left,
        pixels(twips.top() + twips.height(), factor) - top };
}

QSize pixels(const QSize &twips, qreal factor)
{
    return { pixels(twips.width(), factor), pixels(twips.height(), factor) };
}

constexpr int RollPeriodMs = 200;
// How often, and how many times, a window rescaled on its screen looks for the window manager
// to have told it its new size: a second in all.
constexpr int StaleSizeWaitMs = 20;
constexpr int StaleSizeTries = 50;
// After how many looks the window asks for its new size itself.
constexpr int StaleSizeAskAgain = 5;

QPushButton *makeButton(const QString &caption, const char *name, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

DieView *makeHolder(int face, QWidget *parent)
{
    auto *view = new DieView(parent);
    view->setObjectName(QStringLiteral("P%1").arg(face));
    view->setFocusPolicy(Qt::NoFocus);
    view->hide();
    return view;
}

// To assistive technology the window holds what it shows: the controls on the screen, not the
// hidden holders of the face pictures, which are no dice to the user.
class Form1Accessible : public QAccessibleWidget
{
public:
    explicit Form1Accessible(QWidget *form)
        : QAccessibleWidget(form)
    { }

    int childCount() const override { return int(shownChildren().size()); }

    QAccessibleInterface *child(int index) const override
    {
        const QList<QWidget *> children = shownChildren();
        return index >= 0 && index < children.size()
            ? QAccessible::queryAccessibleInterface(children.at(index))
            : nullptr;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child ? int(shownChildren().indexOf(child->object())) : -1;
    }

private:
    QList<QWidget *> shownChildren() const
    {
        QList<QWidget *> shown;
        for (QObject *object : widget()->children())
            if (auto *child = qobject_cast<QWidget *>(object); child && !child->isWindow()
                && !child->isHidden() && !qobject_cast<QFocusFrame *>(child))
                shown << child;
        return shown;
    }
};

QAccessibleInterface *accessibleFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("Form1") && object && object->isWidgetType())
        return new Form1Accessible(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

Form1::Form1(QWidget *parent)
    : QWidget(parent,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint)
    , Command1(makeButton(QStringLiteral("Start"), "Command1", this))
    , Command2(makeButton(QStringLiteral("Stop"), "Command2", this))
    , Command3(makeButton(QStringLiteral("Konec"), "Command3", this))
    , Tolnek(new DieView(this))
    , P1(makeHolder(1, this))
    , P2(makeHolder(2, this))
    , P3(makeHolder(3, this))
    , P4(makeHolder(4, this))
    , P5(makeHolder(5, this))
    , P6(makeHolder(6, this))
    , Timer1(new QTimer(this))
    , throwAnnouncer(new Announcer(this))
{
    static const bool factoryInstalled = (QAccessible::installFactory(accessibleFactory), true);
    Q_UNUSED(factoryInstalled);
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Ruvelka"));

    Tolnek->setObjectName(QStringLiteral("Tolnek"));
    Tolnek->setFocusPolicy(Qt::TabFocus);
    layOut(); // the die starts on one pip

    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Command3);
    setTabOrder(Command3, Tolnek);
    Command1->setFocus();

    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(RollPeriodMs);
    Timer1->setTimerType(Qt::PreciseTimer); // a coarse timer lets the roll wander by 5 %

    connect(Command1, &QPushButton::clicked, this, &Form1::command1Click);
    connect(Command2, &QPushButton::clicked, this, &Form1::command2Click);
    connect(Command3, &QPushButton::clicked, this, &Form1::command3Click);
    connect(Timer1, &QTimer::timeout, this, &Form1::timer1Timer);
}

void Form1::showCentred()
{
    // What the first paint would otherwise wait for, once the window is on the screen: the
    // style's polish and the fonts (Qt reads the system's list of fonts the first time it
    // measures a text).
    ensurePolished();
    for (const QPushButton *button : { Command1, Command2, Command3 })
        QFontMetrics(button->font()).horizontalAdvance(button->text());
    // A window manager that centres new windows itself (KWin) is left to; elsewhere the window
    // asks for the middle of the screen, frame included. Either way it goes up where it stays.
    if (!X11Frame::managerCentresNewWindows())
        X11Frame::centreIn(this, screen()->availableGeometry());
    show();
    // Qt 6.4 sends widgets no event when the device-pixel ratio changes; the window tells of
    // its new screen. Queued, so that Qt has first taken the window's old device size for its
    // size on the new screen.
    connect(windowHandle(), &QWindow::screenChanged, this, &Form1::redrawForScreen,
        Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
    connect(windowHandle(), &QWindow::screenChanged, this, &Form1::followScreensResolution,
        Qt::UniqueConnection);
    followScreensResolution(windowHandle()->screen());
}

void Form1::followScreensResolution(QScreen *screen)
{
    if (!drawnScreen)
        drawnScreen = screen; // the pictures were drawn before the window was on one
#if QT_VERSION < QT_VERSION_CHECK(6, 6, 0)
    // Where the X server's resolution changes (GNOME's text size, through Xft.dpi), Qt scales
    // the window anew; its pictures are then drawn again for the new ratio, and the window
    // grows about its middle. Qt 6.4 tells of the resolution only, and sends widgets no event
    // (from 6.6 on, event() hears of the new ratio).
    if (resolutionWatch)
        disconnect(resolutionWatch);
    if (screen)
        resolutionWatch = connect(screen, &QScreen::logicalDotsPerInchChanged, this,
            &Form1::rescaled, Qt::QueuedConnection);
#endif
}

bool Form1::event(QEvent *event)
{
    // Qt tells the widgets of a new application font (Plasma's theme gives one when the
    // desktop's changes) before it forgets the font it had for each kind of widget: the buttons
    // would keep their old one. They take theirs again once Qt is done.
    if (event->type() == QEvent::ApplicationFontChange)
        QMetaObject::invokeMethod(this, &Form1::takeButtonsFonts, Qt::QueuedConnection);
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    // From Qt 6.6 on, the window's widgets are told of a new ratio.
    if (event->type() == QEvent::DevicePixelRatioChange)
        QMetaObject::invokeMethod(this, &Form1::rescaled, Qt::QueuedConnection);
#endif
    return QWidget::event(event);
}

void Form1::takeButtonsFonts()
{
    for (QPushButton *button : { Command1, Command2, Command3 })
        button->setFont(QFont());
}

void Form1::rescaled()
{
    // A new screen's ratio is the new screen's business (redrawForScreen).
    const qreal ratio = devicePixelRatioF();
    if (ratio == drawnRatio || windowHandle()->screen() != drawnScreen)
        return;
    // Only on X11, where the X server's resolution changes the ratio; a Wayland window's
    // pictures are drawn for its screen when it goes onto one (redrawForScreen).
    if (!X11Frame::deviceOrigin(this))
        return;
    const QSizeF grown = QSizeF(size()) * (ratio - drawnRatio);
    redrawPictures();
    keepMiddle(grown, StaleSizeTries);
}

void Form1::keepMiddle(const QSizeF &grown, int tries)
{
    // Qt 6.4 takes the window's old device size, as the window manager last told it, for its
    // size at the new ratio until the manager tells the new one: a move asked for meanwhile
    // would ask for that size too. So the window waits for it (a few tens of milliseconds).
    // On a busy machine Qt at times never asks the manager for the new size at all: then the
    // window asks for it itself.
    if (windowHandle()->size() != size() && tries > 0) {
        if (tries == StaleSizeTries - StaleSizeAskAgain)
            windowHandle()->resize(size());
        QTimer::singleShot(
            StaleSizeWaitMs, this, [this, grown, tries] { keepMiddle(grown, tries - 1); });
        return;
    }
    // Nor does Qt 6.4 always make the window's picture anew at the new ratio, its size in
    // pixels of the layout being the same: it would be drawn into its old device size, a
    // quarter of the window at twice the ratio, the rest left black.
    backingStore()->resize(size());
    update();
    // The window manager keeps the frame's corner; the window's middle goes back where it was.
    if (const auto origin = X11Frame::deviceOrigin(this))
        windowHandle()->setPosition(
            ((QPointF(*origin) - QPointF(grown.width(), grown.height()) / 2) / devicePixelRatioF())
                .toPoint());
}

void Form1::setTextSize(qreal factor, qreal scaling)
{
    if (factor == layoutFactor && scaling == fontScaling)
        return;
    layoutFactor = factor;
    fontScaling = scaling;
    const QRect before = geometry();
    // The toolkit's own font where it is the desktop's at its size; else grown from it.
    setFont(scaling == 1 ? QFont() : TextSize::scaled(QApplication::font(this), scaling));
    if (!isVisible()) {
        layOut();
        return;
    }
    // A window on the screen grows about its middle, so that one in the middle stays there:
    // its size limits let the new size through, and the new place and size go in one request.
    const QSize size = pixels(ClientTwips, layoutFactor);
    setMinimumSize(size.boundedTo(before.size()));
    setMaximumSize(size.expandedTo(before.size()));
    setGeometry(QRect(before.topLeft()
            + QPoint((before.width() - size.width()) / 2, (before.height() - size.height()) / 2),
        size));
    layOut();
}

void Form1::layOut()
{
    setFixedSize(pixels(ClientTwips, layoutFactor));
    Command1->setGeometry(pixels(Command1Twips, layoutFactor));
    Command2->setGeometry(pixels(Command2Twips, layoutFactor));
    Command3->setGeometry(pixels(Command3Twips, layoutFactor));
    const int border = qRound(DieBorder * layoutFactor);
    Tolnek->setGeometry(pixels(TolnekTwips, layoutFactor));
    Tolnek->setBorder(border);
    for (int face = 1; face <= DieFace::Count; ++face) {
        DieView *view = holder(face);
        const int index = face - 1;
        view->setGeometry(
            pixels(QRect(HolderLeft[index % 2], HolderTop[index / 2], DieViewTwips, DieViewTwips),
                layoutFactor));
        view->setBorder(border);
    }
    redrawPictures();
}

void Form1::redrawPictures()
{
    // Drawn for the device pixels inside the die's frame, so that the die stays sharp at any
    // scale and size; the die keeps its face.
    drawnRatio = devicePixelRatioF();
    drawnScreen = windowHandle() ? windowHandle()->screen() : nullptr;
    const qreal ratio = drawnRatio * Tolnek->contentsRect().width() / qreal(DieFace::Size);
    for (int face = 1; face <= DieFace::Count; ++face)
        holder(face)->setFacePixmap(QPixmap::fromImage(DieFace::image(face, ratio)));
    showFace(shownFace);
}

void Form1::showFace(int face)
{
    shownFace = face;
    Tolnek->setFacePixmap(holder(face)->facePixmap());
}

void Form1::redrawForScreen()
{
    redrawPictures();
    // The window manager keeps the window's old device size, so the window asks for its own
    // size again, which also sends the fixed size in WM_NORMAL_HINTS in the new pixels.
    resize(pixels(ClientTwips, layoutFactor));
}

void Form1::command1Click()
{
    Timer1->start();
}

void Form1::command2Click()
{
    const bool rolling = Timer1->isActive();
    Timer1->stop();
    if (rolling)
        throwAnnouncer->announce(Tolnek->pipsDescription());
}

void Form1::command3Click()
{
    if (!QuitQuestion::ask(this, fontScaling))
        return;
    // End at once: no tick after the answer, and the event loop returns to main(), which
    // closes the window as it ends.
    Timer1->stop();
    QCoreApplication::exit(0);
}

void Form1::timer1Timer()
{
    showFace(faceForDraw(generator.draw()));
}

DieView *Form1::holder(int face) const
{
    switch (face) {
    case 1:
        return P1;
    case 2:
        return P2;
    case 3:
        return P3;
    case 4:
        return P4;
    case 5:
        return P5;
    default:
        return P6;
    }
}

// SPDX-FileCopyrightText: 2026 The Ruvelka developers
// SPDX-License-Identifier: MIT

#include "dieview.h"

#include "dieface.h"

#include <QAccessibleWidget>
#include <QDrag>
#include <QFocusFrame>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <utility>

namespace {

class DieViewAccessible : public QAccessibleWidget
{
public:
    explicit DieViewAccessible(DieView *view)
        : QAccessibleWidget(view, QAccessible::Graphic)
    { }

    QString text(QAccessible::Text kind) const override
    {
        switch (kind) {
        case QAccessible::Name:
            return QStringLiteral("Kostka");
        case QAccessible::Description:
            // Read off the picture itself: the program keeps no other record of the face.
            return static_cast<const DieView *>(widget())->pipsDescription();
        default:
            return QAccessibleWidget::text(kind);
        }
    }
};

QAccessibleInterface *accessibleFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("DieView") && object && object->isWidgetType())
        return new DieViewAccessible(static_cast<DieView *>(object));
    return nullptr;
}

} // namespace

DieView::DieView(QWidget *parent)
    : QLabel(parent)
{
    static const bool factoryInstalled = (QAccessible::installFactory(accessibleFactory), true);
    Q_UNUSED(factoryInstalled);
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken); // two pixels on every side
}

DieView::~DieView()
{
    delete focusMark;
}

void DieView::setBorder(int width)
{
    border = std::max(width, frameWidth());
    keepBorder();
    update();
}

void DieView::keepBorder()
{
    // The frame's inside is the picture's: the frame keeps it as contents margins, and puts
    // its own back on a new style.
    setContentsMargins(border, border, border, border);
}

void DieView::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::StyleChange)
        keepBorder();
}

void DieView::setFacePixmap(const QPixmap &pixmap)
{
    picture = pixmap;
    update();
}

QString DieView::pipsDescription() const
{
    // Czech counts: 1 oko, 2 to 4 oka, 5 and more ok.
    switch (const int pips = DieFace::faceOf(picture.toImage())) {
    case 0:
        return {};
    case 1:
        return QStringLiteral("1 oko");
    case 2:
    case 3:
    case 4:
        return QStringLiteral("%1 oka").arg(pips);
    default:
        return QStringLiteral("%1 ok").arg(pips);
    }
}

void DieView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || picture.isNull()) {
        QLabel::mousePressEvent(event);
        return;
    }
    auto *mime = new QMimeData;
    mime->setData(QLatin1String(MimeType), QByteArray());
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    // At the die's size on the screen, which grows with the text as the picture's pixels do.
    QPixmap shown = picture;
    shown.setDevicePixelRatio(devicePixelRatioF());
    drag->setPixmap(shown);
    // The picture stays under the pointer where it was grabbed.
    drag->setHotSpot(event->position().toPoint() - contentsRect().topLeft());
    drag->exec(Qt::MoveAction);
}

void DieView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The picture is stretched over the frame's whole inside, without smoothing: at a whole
    // ratio that is its own size, block for block; at a fractional one it also covers the
    // device pixels the inside ends in.
    painter.drawPixmap(contentsRect(), picture);
    // The sunken panel the style draws at ratio 1, but of filled pixels: the style draws it in
    // lines one device pixel wide, and at any larger ratio the window shows between them.
    const auto line = [&](int inset, const QColor &topLeft, const QColor &bottomRight) {
        const QRect edge = rect().adjusted(inset, inset, -inset, -inset);
        painter.fillRect(edge.left(), edge.top(), edge.width() - 1, 1, topLeft);
        painter.fillRect(edge.left(), edge.top(), 1, edge.height() - 1, topLeft);
        painter.fillRect(edge.left(), edge.bottom(), edge.width(), 1, bottomRight);
        painter.fillRect(edge.right(), edge.top(), 1, edge.height(), bottomRight);
    };
    // The outer band takes half the border, the inner one the rest.
    const int outer = border / 2;
    const auto band = [&](int which, const QColor &topLeft, const QColor &bottomRight) {
        const int from = which == 0 ? 0 : outer, to = which == 0 ? outer : border;
        for (int inset = from; inset < to; ++inset)
            line(inset, topLeft, bottomRight);
    };
    // Sunken in every palette: the darker of each pair of shades above and to the left. Qt's
    // built-in KDE theme derives a dark scheme's Dark lighter than its Light, and the frame
    // would stand out of the window instead.
    const QPalette &colours = palette();
    const auto sunken = [&](int which, QPalette::ColorRole above, QPalette::ColorRole below) {
        QColor top = colours.color(above), bottom = colours.color(below);
        if (qGray(top.rgb()) > qGray(bottom.rgb()))
            std::swap(top, bottom);
        band(which, top, bottom);
    };
    sunken(0, QPalette::Dark, QPalette::Light);
    sunken(1, QPalette::Shadow, QPalette::Midlight);
}

void DieView::focusInEvent(QFocusEvent *event)
{
    QLabel::focusInEvent(event);
    if (!focusMark)
        focusMark = new QFocusFrame(this);
    focusMark->setWidget(this);
}

void DieView::focusOutEvent(QFocusEvent *event)
{
    QLabel::focusOutEvent(event);
    if (focusMark)
        focusMark->setWidget(nullptr);
}

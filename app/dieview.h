// SPDX-FileCopyrightText: 2026 The Ruvelka developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QLabel>
#include <QPointer>

class QFocusFrame;

// A die's picture in a sunken frame, two pixels at the layout's own size, that can be dragged. The
// window accepts no drop, so a drag shows its feedback and changes nothing. To assistive technology
// it is the die, described by the number of pips its picture shows.
class DieView : public QLabel
{
    Q_OBJECT

public:
    explicit DieView(QWidget *parent = nullptr);
    ~DieView() override;

    // Nothing outside the program knows this type, so no one accepts the drop.
    static constexpr char MimeType[] = "application/x-ruvelka-die-face";

    // The frame's width on every side, two pixels or more: the frame's two bands share it.
    void setBorder(int width);

    // The face's picture, drawn over the frame's whole inside. The view keeps it itself: from
    // Qt 6.11 on, a label keeps its picture as an icon and hands back one redrawn for the
    // screen's ratio, not the picture it was given.
    void setFacePixmap(const QPixmap &pixmap);
    QPixmap facePixmap() const { return picture; }

    // What a screen reader says of the face shown, e.g. "5 ok"; empty if it is no face.
    QString pipsDescription() const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    // The style's focus mark goes round the outside, so that the picture and its frame stay
    // as they are.
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void keepBorder();

    QPixmap picture;
    int border = 2;
    QPointer<QFocusFrame> focusMark; // lives in the view's parent, beside the view
};

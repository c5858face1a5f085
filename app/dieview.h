// SPDX-FileCopyrightText: 2026 The Ruvelka developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QLabel>

// A die's picture in a sunken two-pixel frame that can be dragged. The window accepts no drop,
// so a drag shows its feedback and changes nothing. To assistive technology it is the die,
// described by the number of pips its picture shows.
class DieView : public QLabel
{
    Q_OBJECT

public:
    explicit DieView(QWidget *parent = nullptr);

    // Nothing outside the program knows this type, so no one accepts the drop.
    static constexpr char MimeType[] = "application/x-ruvelka-die-face";

    // What a screen reader says of the face shown, e.g. "5 ok"; empty if it is no face.
    QString pipsDescription() const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
};

// SPDX-FileCopyrightText: 2026 The Ruvelka developers
// SPDX-License-Identifier: MIT

#include "facerule.h"
#include "rollgenerator.h"

#include <QTest>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

class TestDie : public QObject
{
    Q_OBJECT

private slots:
    void faceForDraw_data();
    void faceForDraw();
    void sameSequenceEveryTime();
    void drawsInRange();
    void knownDraw();
    void facesAreFair();
};

void TestDie::faceForDraw_data()
{
    QTest::addColumn<float>("draw");
    QTest::addColumn<int>("face");

    QTest::newRow("0") << 0.0f << 1;
    // On either side of k/6: the float nearest it may lie above or below the exact boundary.
    for (int k = 1; k <= 5; ++k) {
        float atOrAbove = static_cast<float>(k / 6.0);
        if (static_cast<double>(atOrAbove) * 6.0 < k)
            atOrAbove = std::nextafter(atOrAbove, 1.0f);
        const float below = std::nextafter(atOrAbove, 0.0f);
        QTest::addRow("just below %d/6", k) << below << k;
        QTest::addRow("at or just above %d/6", k) << atOrAbove << k + 1;
    }
    QTest::newRow("largest float below 1") << std::nextafter(1.0f, 0.0f) << 6;

    // What a draw in [0, 1) never gives still shows a face: face 6.
    QTest::newRow("1") << 1.0f << 6;
    QTest::newRow("2") << 2.0f << 6;
    QTest::newRow("-0.5") << -0.5f << 6;
    QTest::newRow("NaN") << std::numeric_limits<float>::quiet_NaN() << 6;
    QTest::newRow("infinity") << std::numeric_limits<float>::infinity() << 6;
    QTest::newRow("largest float") << std::numeric_limits<float>::max() << 6;
}

void TestDie::faceForDraw()
{
    QFETCH(float, draw);
    QFETCH(int, face);
    QCOMPARE(int(::faceForDraw(draw)), face);
}

void TestDie::sameSequenceEveryTime()
{
    RollGenerator first;
    RollGenerator second;
    for (int i = 0; i < 1000; ++i) {
        const float a = first.draw();
        const float b = second.draw();
        QVERIFY2(a == b, qPrintable(QStringLiteral("draw %1: %2 != %3").arg(i).arg(a).arg(b)));
    }
}

void TestDie::drawsInRange()
{
    RollGenerator generator;
    float largest = 0;
    for (int i = 0; i < 1'000'000; ++i) {
        const float r = generator.draw();
        QVERIFY(r >= 0.0f);
        QVERIFY(r < 1.0f);
        // Every draw is a whole multiple of 2^-24, so the face rule sees it exactly.
        const float scaled = std::ldexp(r, 24);
        QVERIFY2(scaled == std::floor(scaled), qPrintable(QString::number(r, 'a')));
        largest = std::max(largest, r);
    }
    QVERIFY(largest > 0.999f);
}

// The standard fixes std::mt19937's 10000th output from its default state at 4123659995;
// the draw is its top 24 bits over 2^24. Any change to the generator or the conversion shows.
void TestDie::knownDraw()
{
    RollGenerator generator;
    for (int i = 1; i < 10000; ++i)
        generator.draw();
    // 4123659995 >> 8 = 16108046, over 2^24: 0x1.eb941cp-1, compared bit for bit.
    const float draw = generator.draw();
    QCOMPARE(std::bit_cast<std::uint32_t>(draw), std::bit_cast<std::uint32_t>(0x1.eb941cp-1f));
}

void TestDie::facesAreFair()
{
    constexpr int throws = 600'000;
    RollGenerator generator;
    std::array<int, 7> counts {};
    for (int i = 0; i < throws; ++i)
        ++counts.at(::faceForDraw(generator.draw()));
    QCOMPARE(counts[0], 0);
    const double expected = throws / 6.0;
    double chiSquare = 0;
    for (int face = 1; face <= 6; ++face)
        chiSquare += std::pow(counts[face] - expected, 2) / expected;
    // Five degrees of freedom: 20.515 is the 99.9 % point.
    QVERIFY2(chiSquare < 20.515, qPrintable(QString::number(chiSquare)));
}

QTEST_APPLESS_MAIN(TestDie)
#include "tst_die.moc"

// Lays out and draws a text box made of arbitrary bytes: the first eight choose the angle,
// the margin, the font height and the switches, the rest is the text (UTF-8, lines at CR).
// Checks what hit tests and the page extents rely on: the drawn rectangle is ordered and
// holds the reference point, layout and drawing agree, the canvas font is the box font
// again afterwards, and nothing is written outside the clamped coordinate range.
#include "../FuzzApp.h"
#include "plot/RecordingCanvas.h"
#include "plot/RichText.h"
#include "plot/TextBoxDrawing.h"
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void check(bool ok) {
    if (!ok)
        std::abort();
}

constexpr int kLimit = 1 << 30;

} // namespace

// Font look-up keeps caches for the life of the process; what the system libraries Qt loads
// hold on to is not ours to report.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\nleak:libQt6Gui\nleak:libQt6Core\nleak:libdbus\nleak:libglib\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 8 || size > 4096)
        return 0;
    ensureFuzzApp("fuzz_textbox");
    std::int32_t angle;
    std::memcpy(&angle, data, 4);
    // Mostly the angles people type, sometimes anything at all.
    if (data[7] & 0x80)
        angle %= 721;
    const double marginMm = static_cast<std::int8_t>(data[4]) / 8.0;
    const int height = -(1 + data[5] % 200);
    const bool border = data[6] & 1, transparent = data[6] & 2;
    const double pxPerMm = 1 + (data[7] & 0x3F);
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 8),
                                           static_cast<qsizetype>(size - 8));

    corvix::RecordingCanvas canvas;
    corvix::CanvasFont font;
    font.height = height;
    font.escapement = static_cast<int>(std::clamp<long long>(angle * 10LL, -kLimit, kLimit));
    canvas.setFont(font);
    canvas.setPen(corvix::CanvasPen{1 + data[5] % 20, corvix::clBlack, corvix::psSolid,
                                    corvix::PenMode::Copy});

    corvix::TTextBox box;
    box.Text = text;
    box.Angle = angle;
    box.BorderFrame = marginMm;
    box.Border = border;
    box.Transparent = transparent;
    const int x = 1000, y = 2000;

    const corvix::TextBoxLayout l =
        corvix::layoutTextBox(canvas, text, angle, x, y, marginMm, pxPerMm);
    check(l.lines.size() == corvix::LineCount(text));
    check(l.lineHeight >= 0 && l.width >= 0);
    const corvix::DeviceRect r = corvix::DrawTextBox(canvas, box, x, y, pxPerMm);
    check(r == l.rect);
    if (marginMm >= 0) {
        check(r.left <= x && x <= r.right);
        check(r.top <= y && y <= r.bottom);
    }
    check(canvas.font() == font);
    std::size_t texts = 0;
    for (const corvix::RecordingCanvas::Call& call : canvas.calls()) {
        for (int v : call.args)
            check(v >= -kLimit && v <= kLimit);
        if (call.op == QLatin1String("TextOut"))
            ++texts;
    }
    // Never more pieces written than the text has characters.
    check(texts <= static_cast<std::size_t>(text.size()));
    return 0;
}

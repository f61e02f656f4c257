// The week calendar's costs per frame: building the WeekView for a busy week, painting the grid into an
// offscreen image (after a data change and from the cached picture), and one pointer move of a drag with
// the repaint it causes. 500 occurrences in the week, most of them overlapping.
#include <random>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <benchmark/benchmark.h>

#include "domain/planner/week_view.h"
#include "domain/time/local_time.h"
#include "tests/ui/support/fake_clock.h"
#include "ui/i18n/Localization.h"
#include "ui/planner/WeekGridView.h"
#include "ui/widgets/fonts.h"

using namespace calmora;

namespace {

domain::LocalDateTime at(int y, unsigned m, unsigned d, int hour) {
    using namespace std::chrono;
    return time_point_cast<milliseconds>(local_days{year{y} / month{m} / day{d}} + hours{hour});
}

// 290 single events and 30 daily series over Monday 10 to Sunday 16 March 2025: 500 occurrences.
domain::AppData busyWeek() {
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> day(10, 16), hour(6, 21), quarter(0, 3), length(1, 8), type(0, 3);
    std::vector<domain::CalendarEvent> events;
    auto make = [&](std::string id, std::string date) {
        domain::CalendarEvent e;
        e.id = std::move(id);
        e.date = std::move(date);
        char start[6];
        std::snprintf(start, sizeof start, "%02d:%02d", hour(rng), quarter(rng) * 15);
        e.start = start;
        e.duration = length(rng) * 15;
        e.type = static_cast<domain::EventType>(type(rng));
        e.title = "Event " + e.id + " with a title of some length";
        return e;
    };
    for (int i = 0; i < 290; ++i)
        events.push_back(make("e" + std::to_string(i), "2025-03-" + std::to_string(day(rng))));
    for (int i = 0; i < 30; ++i) {
        auto s = make("s" + std::to_string(i), "2025-03-01");
        s.recurrence = domain::Recurrence{};
        events.push_back(s);
    }
    domain::AppData data;
    data.events = domain::EventList(std::move(events));
    return data;
}

// 500 short events side by side (about 70 a day, 10 minutes every quarter hour from 06:00): few overlaps,
// so almost every occurrence in the range is a block of its own.
domain::AppData sideBySideWeek() {
    std::vector<domain::CalendarEvent> events;
    for (int i = 0; i < 500; ++i) {
        domain::CalendarEvent e;
        e.id = "n" + std::to_string(i);
        e.date = "2025-03-" + std::to_string(10 + i % 7);
        const int minute = 6 * 60 + (i / 7) * 15;
        char start[6];
        std::snprintf(start, sizeof start, "%02d:%02d", minute / 60, minute % 60);
        e.start = start;
        e.duration = 10;
        e.type = static_cast<domain::EventType>(i % 4);
        e.title = "Short event " + e.id;
        events.push_back(e);
    }
    domain::AppData data;
    data.events = domain::EventList(std::move(events));
    return data;
}

struct Scene {
    ui::Localization loc;
    domain::AppData data = busyWeek();
    // The grid's now-line stands still: the clock only moves when a test moves it.
    calmora::testing::FakeClock clock{*domain::fromLocal(at(2025, 3, 12, 10))};
    std::unique_ptr<ui::WeekGridView> grid;

    Scene() {
        (void)loc.loadBundledTables();
        grid = std::make_unique<ui::WeekGridView>(loc);
        grid->setClock(clock);
        grid->setView(view());
        grid->resize(900, grid->sizeHint().height());
    }
    std::shared_ptr<const domain::WeekView> view() const {
        return std::make_shared<const domain::WeekView>(
            domain::buildWeekView(data, at(2025, 3, 12, 10), "", at(2025, 3, 12, 10)));
    }
};

Scene& scene() {
    static Scene s;
    return s;
}

void BM_BuildWeekView(benchmark::State& state) {
    const auto data = busyWeek();
    std::size_t groups = 0;
    for (auto _ : state) {
        auto v = domain::buildWeekView(data, at(2025, 3, 12, 10), "", at(2025, 3, 12, 10));
        groups = v.visibleEventGroups.size();
        benchmark::DoNotOptimize(v);
    }
    state.counters["groups"] = static_cast<double>(groups);
}
BENCHMARK(BM_BuildWeekView)->Unit(benchmark::kMillisecond);

// An action changed one event (its title, as a rename does): the blocks are laid out again and the
// cached picture redrawn; the changed block is drawn anew, the others come from the grid's pictures of
// them. Building the week's view is not counted (BM_BuildWeekView).
void paintAfterChange(benchmark::State& state, domain::AppData data) {
    auto& s = scene();
    QImage image(s.grid->size(), QImage::Format_ARGB32_Premultiplied);
    auto viewOf = [](const domain::AppData& d) {
        return std::make_shared<const domain::WeekView>(
            domain::buildWeekView(d, at(2025, 3, 12, 10), "", at(2025, 3, 12, 10)));
    };
    s.grid->setView(viewOf(data));
    const std::size_t changed = data.events.size() / 2;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto event = data.events[changed];
        event.title = "Renamed event, round " + std::to_string(++round);
        data.events.replace(changed, std::move(event));
        const auto v = viewOf(data);
        state.ResumeTiming();
        s.grid->setView(v);
        QPainter p(&image);
        s.grid->renderInto(p, s.grid->rect());
    }
    state.counters["blocks"] = s.grid->blockCount();
    s.grid->setView(s.view());
}

void BM_PaintAfterChange(benchmark::State& state) {
    paintAfterChange(state, busyWeek());
}
BENCHMARK(BM_PaintAfterChange)->Unit(benchmark::kMillisecond);

void BM_PaintAfterChangeManyBlocks(benchmark::State& state) {
    paintAfterChange(state, sideBySideWeek());
}
BENCHMARK(BM_PaintAfterChangeManyBlocks)->Unit(benchmark::kMillisecond);

// Blocks never drawn before (another week, or a new font): every block is laid out and drawn. A font
// change event is what empties the grid's pictures of its blocks.
void paintFirstTime(benchmark::State& state, const std::shared_ptr<const domain::WeekView>& v) {
    auto& s = scene();
    QImage image(s.grid->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QEvent fontChange(QEvent::FontChange);
        QApplication::sendEvent(s.grid.get(), &fontChange);
        s.grid->setView(v);
        QPainter p(&image);
        s.grid->renderInto(p, s.grid->rect());
    }
    state.counters["blocks"] = s.grid->blockCount();
    s.grid->setView(s.view());
}

void BM_PaintFirstTime(benchmark::State& state) {
    paintFirstTime(state, scene().view());
}
BENCHMARK(BM_PaintFirstTime)->Unit(benchmark::kMillisecond);

void BM_PaintFirstTimeManyBlocks(benchmark::State& state) {
    paintFirstTime(state, std::make_shared<const domain::WeekView>(domain::buildWeekView(
                              sideBySideWeek(), at(2025, 3, 12, 10), "", at(2025, 3, 12, 10))));
}
BENCHMARK(BM_PaintFirstTimeManyBlocks)->Unit(benchmark::kMillisecond);

// A repaint of the whole grid from the cached picture (now line, hover and selection on top).
void BM_PaintCached(benchmark::State& state) {
    auto& s = scene();
    QImage image(s.grid->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&image);
        s.grid->renderInto(p, s.grid->rect());
    }
}
BENCHMARK(BM_PaintCached)->Unit(benchmark::kMillisecond);

// One pointer move of a drag over the busy week and a repaint of the whole grid (the widget itself repaints
// only the strips around the selection's ends and its column).
void BM_DragMoveFrame(benchmark::State& state) {
    auto& s = scene();
    QImage image(s.grid->size(), QImage::Format_ARGB32_Premultiplied);
    const QPoint start(s.grid->hourArea().left() + 300, 120);
    QTest::mousePress(s.grid.get(), Qt::LeftButton, {}, start);
    int y = 130;
    for (auto _ : state) {
        y = y >= 700 ? 130 : y + 7;
        QTest::mouseMove(s.grid.get(), QPoint(start.x(), y));
        QPainter p(&image);
        s.grid->renderInto(p, s.grid->rect());
    }
    QTest::mouseRelease(s.grid.get(), Qt::LeftButton, {}, QPoint(start.x(), y));
}
BENCHMARK(BM_DragMoveFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The faces the program draws the grid in, not the platform's default.
    ui::loadLatinFonts();
    (void)ui::ensureTextFonts();
    QApplication::setFont(ui::textFont(14));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

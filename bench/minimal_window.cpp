// The floor for start-up: a plain Qt Widgets window of Calmora's size that reports its first frame
// the same way Calmora does when CALMORA_TRACE_STARTUP is set.
#include <QApplication>
#include <QPainter>
#include <QWidget>
#include <cstdio>

class Window : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        // Text too: every real window draws some, and the first text pays the font set-up.
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Calmora"));
        if (!reported_) {
            reported_ = true;
            std::fputs("calmora-startup first-frame\n", stderr);
            std::fflush(stderr);
        }
    }

private:
    bool reported_ = false;
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Window w;
    w.setWindowTitle("Calmora");
    w.resize(1280, 860);
    w.show();
    return app.exec();
}

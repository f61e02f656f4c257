// A boxed message inside a dialog: an icon, an optional bold line and a text. Warnings (a session that may
// have been left running), alerts (times that cannot be saved; announced to assistive technology as an
// alert when they appear) and quiet notes (a project that was deleted).
#pragma once

#include <QWidget>

class QLabel;

#include "ui/domain_names.h"

namespace calmora::ui {

class NoticeBox : public QWidget {
    Q_OBJECT

  public:
    enum class Tone { Warning, Alert, Note };

    NoticeBox(Tone tone, QWidget* parent = nullptr);

    void setTexts(const QString& heading, const QString& text);
    QString heading() const;
    QString text() const;

  protected:
    bool event(QEvent* event) override;

  private:
    Tone tone_;
    QLabel* heading_;
    QLabel* text_;
};

} // namespace calmora::ui

// A controller button pressed while a window has the focus, sent to that window.
#pragma once

#include <QEvent>

class JoyButtonEvent : public QEvent {
public:
    explicit JoyButtonEvent(int button) : QEvent(EventType()), m_button(button) {}

    int Button() const { return m_button; }

    static QEvent::Type EventType()
    {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }

private:
    int m_button;
};

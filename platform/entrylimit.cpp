#include "platform/entrylimit.h"

#include "platform/notice.h"

namespace platform {

EntryLimit::EntryLimit(QLineEdit* box, State withinLimit) : QValidator(box), m_withinLimit(withinLimit)
{
    // One more than the limit: a longer edit is then cut to a text the
    // validator refuses, and Qt undoes it; Qt's own limit alone would cut it
    // silently.
    box->setMaxLength(kLongestEntry + 1);
    box->setValidator(this);
    connect(box, &QLineEdit::inputRejected, this, &EntryLimit::refused);
}

void EntryLimit::apply(QLineEdit* box, State withinLimit)
{
    new EntryLimit(box, withinLimit);
}

QValidator::State EntryLimit::validate(QString& text, int&) const
{
    return text.size() > kLongestEntry ? Invalid : m_withinLimit;
}

void EntryLimit::refused()
{
    if (std::exchange(m_noticePending, true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_noticePending = false;
            ShowNotice(QStringLiteral("输入的内容超过十万个字符，未被接受！"));
        },
        Qt::QueuedConnection);
}

} // namespace platform

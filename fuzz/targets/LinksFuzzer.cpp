// Links found in message text: the text is escaped whatever it holds, so no markup of the sender
// reaches the rich text view; only anchors of our own do.
#include "LinkifiedText.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString html = LinkifiedText::toRichText(text, QColor(Qt::blue));
    // Every "<" in the output opens an anchor, its end, or a line break of our own making.
    for (qsizetype at = html.indexOf(QLatin1Char('<')); at >= 0;
         at = html.indexOf(QLatin1Char('<'), at + 1)) {
        const QStringView rest = QStringView(html).mid(at);
        if (!rest.startsWith(QLatin1String("<a href=\"")) && !rest.startsWith(QLatin1String("</a>")) &&
            !rest.startsWith(QLatin1String("<br>")) && !rest.startsWith(QLatin1String("<br/>")) &&
            !rest.startsWith(QLatin1String("<span")) && !rest.startsWith(QLatin1String("</span>")))
            std::abort();
    }
    return 0;
}

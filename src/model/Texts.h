/*
 * Page names shown to the user, such as "Page 3" for number 3.
 */
#pragma once
#include <QString>

namespace corvix::texts {

inline QString pageName(int number) {
    return QStringLiteral("Page %1").arg(number);
}
inline QString firstPageName() {
    return pageName(1);
}

} // namespace corvix::texts

#pragma once

class QTemporaryDir;

// What a test program with web views does before its application object, as the app does at
// start: the web profiles keep their data in `home`, not in the user's folders; the fake
// providers' callback schemes are known before any web view opens; and the web engine's
// library is loaded from the build when the first web view opens.
namespace WebViewTests {
void prepare(const QTemporaryDir &home);
}

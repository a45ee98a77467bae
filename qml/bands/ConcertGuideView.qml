pragma ComponentBehavior: Bound

import Velmora

// The site's monthly concert guide.
WebPageView {
    objectName: "concertGuideView"
    title: "Monthly Concert Guide"
    path: "/concerts"
}

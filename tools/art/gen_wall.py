"""The cross-promotion wall: its header picture (a JPEG beside the wall's layouts)."""
from items import picture
from svg import P, heart_d, line, path, rect, shade, text


@picture("houseWall/wall_header.jpg", 960, 180, "header of the more-apps wall (close button sits top right)", "ui", anchor=(0.0, 1.0))
def wall_header(s):
    s.add(rect(0, 0, 960, 180, fill=s.lin([shade("pink", 0.3), P["pink"]], 0, 0, 0, 1)),
          path("M0,150 Q480,190 960,150 L960,180 L0,180 Z", fill=P["cream"]),
          path("M0,152 Q480,192 960,152", fill="none", **line(6)))
    for x, y, r in ((70, 60, 18), (160, 120, 10), (820, 118, 12), (880, 50, 9)):
        s.add(path(heart_d(x, y, r), fill="#FFFFFF", opacity="0.35"))
    s.add(text(440, 100, "おすすめアプリ", 64, fill="white", outline="ink", ow=14),
          text(440, 100, "おすすめアプリ", 64, fill="white"))

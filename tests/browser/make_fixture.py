"""Builds the browser test's fixture pages from composed slideshow blocks.

Usage: make_fixture.py FOLDER HARNESS BLOCK...

Does by hand what DedeCMS does when it builds a page: each block's arclist loop is repeated for
three made-up documents, with their address, picture and title in place of the field tags (the
title through html2text where the block asks for it). Writes into FOLDER three small pictures,
page.html (the blocks side by side, in 300px columns) and noscript.html (the same blocks without
their scripts); both carry the harness script in their head. Exits non-zero, saying why, when a
block's loop does not read as expected.
"""
import re
import sys
from pathlib import Path

DOCUMENTS = [
    # address, picture, title as DedeCMS stores it (HTML-escaped)
    ("doc1.html", "p1.svg", "第一篇：春天的花"),
    ("doc2.html", "p2.svg", "第二篇：夏日 &amp; 海"),
    ("doc3.html", "p3.svg", "第三篇：秋叶"),
]

PICTURE = """<svg xmlns="http://www.w3.org/2000/svg" width="280" height="192" viewBox="0 0 280 192">
<rect width="280" height="192" fill="{sky}"/>
<circle cx="214" cy="52" r="30" fill="#f6d365"/>
<path d="M0 192 L84 92 L150 160 L206 108 L280 192 Z" fill="{hill}"/>
<text x="22" y="78" font-family="sans-serif" font-size="60" font-weight="bold" fill="#fff">{number}</text>
</svg>
"""
COLOURS = [("#d9534f", "#7a231f"), ("#3c9d5d", "#1d5430"), ("#3f6fc4", "#1c3566")]

LOOP = re.compile(r"\{dede:arclist ([^}]*)\}(.*?)\{/dede:arclist\}", re.S)
FIELD = re.compile(r"\[field:([^\]]*)\]")


def html2text(text):
    # What the html2text helper leaves of a title: the text without tags.
    return re.sub(r"<[^>]*>", "", text)


def field(tag, document):
    address, picture, title = document
    values = {
        "arcurl/": address,
        "litpic/": picture,
        "title/": title,
        "title function='html2text(@me)'/": html2text(title),
    }
    if tag not in values:
        raise ValueError(f"unexpected field tag [field:{tag}]")
    return values[tag]


def expand(block):
    loops = LOOP.findall(block)
    if len(loops) != 1 or block.count("{dede:") != 1 or block.count("{/dede:") != 1:
        raise ValueError("the block does not hold exactly one arclist loop")
    attributes = dict(re.findall(r"(\w+)='([^']*)'", loops[0][0]))
    if attributes.get("flag") != "f" or not attributes.get("row", "").isdigit():
        raise ValueError(f"unexpected loop header {loops[0][0]!r}")
    rows = int(attributes["row"]) or 10
    body = loops[0][1]
    filled = "".join(FIELD.sub(lambda m, d=d: field(m.group(1), d), body) for d in DOCUMENTS[:rows])
    return LOOP.sub(lambda m: filled, block)


def page(blocks, harness):
    columns = "\n".join(f"<div>\n{b}\n</div>" for b in blocks)
    return f"""<!doctype html>
<html lang="zh-CN">
<head>
<meta charset="utf-8">
<title>slideshow fixture</title>
<style>
body{{margin:8px;font-family:sans-serif}}
.columns{{display:grid;grid-template-columns:repeat(3,300px);gap:12px;align-items:start}}
</style>
<script>
{harness}
</script>
</head>
<body>
<div class="columns">
{columns}
</div>
<pre id="result"></pre>
</body>
</html>
"""


def main():
    folder = Path(sys.argv[1])
    harness = Path(sys.argv[2]).read_text(encoding="utf-8")
    blocks = []
    for name in sys.argv[3:]:
        with open(name, encoding="utf-8", newline="") as file:  # keeps the CR LF line breaks
            blocks.append(file.read())
    try:
        expanded = [expand(b) for b in blocks]
    except ValueError as problem:
        sys.exit(f"make_fixture.py: {problem}")
    for number, (sky, hill) in enumerate(COLOURS, start=1):
        (folder / f"p{number}.svg").write_text(PICTURE.format(sky=sky, hill=hill, number=number), encoding="utf-8")
    (folder / "page.html").write_text(page(expanded, harness), encoding="utf-8", newline="")
    unscripted = [re.sub(r"<script>.*?</script>", "", b, flags=re.S) for b in expanded]
    (folder / "noscript.html").write_text(page(unscripted, harness), encoding="utf-8", newline="")


if __name__ == "__main__":
    main()

#include "core/Html5SlideshowComposer.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

// How much of each typed value goes into the prefix. The serial keeps blocks apart; the values
// are there to make the name readable, so a long or odd text need not make it long.
constexpr qsizetype kPrefixPartLength = 8;

QString PrefixPart(const QString &typed)
{
    QString part;
    for (const QChar c : typed) {
        if (part.size() == kPrefixPartLength)
            break;
        if ((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z'))
            part += c;
        else if (c >= u'A' && c <= u'Z')
            part += c.toLower();
    }
    return part;
}

// The lines that name the block: every "$P" stands for the prefix, which holds only a-z, 0-9 and
// "-", so it is safe in a CSS selector, an HTML attribute and a script's string alike.
QString Named(QStringView line, const QString &prefix)
{
    return line.toString().replace(u"$P"_s, prefix);
}

} // namespace

QString Html5SlideshowPrefix(const SlideshowRequest &request, int serial)
{
    return u"vm"_s + PrefixPart(request.width) + u'x' + PrefixPart(request.height) + u'n'
        + PrefixPart(request.pictureCount) + u'-' + QString::number(serial);
}

QString Html5SlideshowPixels(const QString &typed)
{
    // Only ASCII digits reach the style sheet, so no typed text can end a declaration or the
    // <style> element early.
    const QString trimmed = typed.trimmed();
    qsizetype end = 0;
    while (end < trimmed.size() && trimmed[end] >= u'0' && trimmed[end] <= u'9')
        ++end;
    qsizetype start = 0;
    while (start < end && trimmed[start] == u'0')
        ++start;
    return trimmed.mid(start, end - start);
}

QString ComposeHtml5Slideshow(const SlideshowRequest &request, int serial)
{
    const QString prefix = Html5SlideshowPrefix(request, serial);

    // The frame's size. A width that gives no pixels makes the frame as wide as the place it is put
    // in; a width in pixels still gives way to a narrower place (max-width). A height that gives
    // no pixels keeps the proportions of the initial 280 by 192 (35:24), so the frame never
    // collapses to nothing: its slides are laid out inside it and give it no height of their own.
    const QString width = Html5SlideshowPixels(request.width);
    const QString height = Html5SlideshowPixels(request.height);
    const QString widthRule = width.isEmpty() ? u"width:100%"_s : u"width:"_s + width + u"px;max-width:100%"_s;
    const QString heightRule = height.isEmpty() ? u"aspect-ratio:35/24"_s : u"height:"_s + height + u"px"_s;

    QStringList lines;
    const auto add = [&lines, &prefix](QStringView line) { lines << Named(line, prefix); };

    // The slides sit side by side in a track that the script shifts by whole frames. Left alone the
    // track shows its first slide, so a page without scripts shows the first picture and its
    // title, and the controls stay hidden. With less motion asked for, the track jumps instead of
    // sliding.
    add(u"<style>");
    lines << Named(u"#$P{position:relative;overflow:hidden;", prefix) + widthRule + u';' + heightRule
            + u";background:#333}"_s;
    add(u"#$P .$P-track{display:flex;height:100%;transition:transform .5s ease}");
    add(u"#$P .$P-slide{position:relative;flex:0 0 100%;height:100%}");
    add(u"#$P .$P-slide a{display:block;height:100%;color:#fff;text-decoration:none}");
    add(u"#$P .$P-slide img{display:block;width:100%;height:100%;object-fit:cover;border:0}");
    add(u"#$P .$P-title{position:absolute;left:0;right:0;bottom:0;padding:0 8px;background:rgba(0,0,0,.6);"
        u"font-size:14px;line-height:28px;white-space:nowrap;overflow:hidden;text-overflow:ellipsis}");
    add(u"#$P .$P-prev,#$P .$P-next{position:absolute;top:50%;width:28px;height:40px;margin-top:-34px;padding:0;"
        u"border:0;background:rgba(0,0,0,.4);color:#fff;font-size:24px;line-height:40px;cursor:pointer}");
    add(u"#$P .$P-prev{left:0}");
    add(u"#$P .$P-next{right:0}");
    add(u"#$P .$P-dots{position:absolute;right:6px;bottom:34px;line-height:0}");
    add(u"#$P .$P-dot{width:10px;height:10px;margin:0 0 0 6px;padding:0;border:1px solid #fff;border-radius:50%;"
        u"background:rgba(0,0,0,.3);cursor:pointer}");
    add(u"#$P .$P-dot[aria-current=true]{background:#fff}");
    add(u"#$P:focus-visible,#$P button:focus-visible{outline:2px solid #fc0;outline-offset:-2px}");
    add(u"#$P [hidden]{display:none}");
    add(u"@media (prefers-reduced-motion:reduce){#$P .$P-track{transition:none}}");
    add(u"</style>");

    // The loop is the Flash script's, number as typed, limited to a column when one is given. Each slide links its picture to its document;
    // the picture's alt text names the link, so the title strip is hidden from screen readers. The
    // title goes through html2text where it is an attribute and as it is where it is text.
    add(u"<div id=\"$P\" role=\"region\" aria-label=\"幻灯片\">");
    add(u"<div class=\"$P-track\">");
    const QString column = request.columnId.isEmpty() ? QString() : u" typeid='"_s + request.columnId + u'\'';
    lines << u"{dede:arclist flag='f' row='"_s + request.pictureCount + u'\'' + column + u'}';
    add(u"<div class=\"$P-slide\"><a href=\"[field:arcurl/]\"><img src=\"[field:litpic/]\" "
        u"alt=\"[field:title function='html2text(@me)'/]\"><span class=\"$P-title\" aria-hidden=\"true\">"
        u"[field:title/]</span></a></div>");
    add(u"{/dede:arclist}");
    add(u"</div>");
    add(u"<button type=\"button\" class=\"$P-prev\" aria-label=\"上一张\" hidden>&lsaquo;</button>");
    add(u"<button type=\"button\" class=\"$P-next\" aria-label=\"下一张\" hidden>&rsaquo;</button>");
    add(u"<div class=\"$P-dots\" hidden></div>");
    add(u"</div>");

    // The script takes over when there are two slides or more. Every four seconds it moves on,
    // unless the pointer is over the frame or the focus is in it; any move starts the four
    // seconds again. With less motion asked for it does not move on by itself at all (the
    // buttons, dots and arrow keys still work), and it follows that setting when it changes.
    // Slides out of view are hidden from screen readers and their links from the Tab key.
    add(u"<script>");
    add(u"(function () {");
    add(u"  var p = '$P', root = document.getElementById(p);");
    add(u"  var track = root && root.querySelector ? root.querySelector('.' + p + '-track') : null;");
    add(u"  if (!track || track.children.length < 2) return;");
    add(u"  var slides = track.children, count = slides.length, current = 0, hovered = false, focused = false, timer = 0;");
    add(u"  var prev = root.querySelector('.' + p + '-prev'), next = root.querySelector('.' + p + '-next');");
    add(u"  var dots = root.querySelector('.' + p + '-dots');");
    add(u"  var calm = window.matchMedia ? window.matchMedia('(prefers-reduced-motion: reduce)') : null;");
    add(u"  function wait() {");
    add(u"    clearTimeout(timer);");
    add(u"    if (!hovered && !focused && !(calm && calm.matches)) timer = setTimeout(function () { show(current + 1); }, 4000);");
    add(u"  }");
    add(u"  function show(k) {");
    add(u"    current = (k % count + count) % count;");
    add(u"    track.style.transform = 'translateX(' + (-100 * current) + '%)';");
    add(u"    for (var i = 0; i < count; i++) {");
    add(u"      var link = slides[i].getElementsByTagName('a')[0];");
    add(u"      slides[i].setAttribute('aria-hidden', i === current ? 'false' : 'true');");
    add(u"      if (link) link.tabIndex = i === current ? 0 : -1;");
    add(u"      dots.children[i].setAttribute('aria-current', i === current ? 'true' : 'false');");
    add(u"    }");
    add(u"    wait();");
    add(u"  }");
    add(u"  for (var i = 0; i < count; i++) {");
    add(u"    var dot = document.createElement('button');");
    add(u"    dot.type = 'button';");
    add(u"    dot.className = p + '-dot';");
    add(u"    dot.setAttribute('aria-label', '第' + (i + 1) + '张');");
    add(u"    dots.appendChild(dot);");
    add(u"  }");
    add(u"  dots.addEventListener('click', function (e) {");
    add(u"    var k = [].indexOf.call(dots.children, e.target);");
    add(u"    if (k >= 0) show(k);");
    add(u"  });");
    add(u"  prev.addEventListener('click', function () { show(current - 1); });");
    add(u"  next.addEventListener('click', function () { show(current + 1); });");
    add(u"  root.addEventListener('keydown', function (e) {");
    add(u"    if (e.key !== 'ArrowLeft' && e.key !== 'ArrowRight') return;");
    add(u"    e.preventDefault();");
    add(u"    show(current + (e.key === 'ArrowLeft' ? -1 : 1));");
    add(u"  });");
    add(u"  root.addEventListener('mouseenter', function () { hovered = true; wait(); });");
    add(u"  root.addEventListener('mouseleave', function () { hovered = false; wait(); });");
    add(u"  root.addEventListener('focusin', function () { focused = true; wait(); });");
    add(u"  root.addEventListener('focusout', function (e) { focused = root.contains(e.relatedTarget); wait(); });");
    add(u"  if (calm && calm.addEventListener) calm.addEventListener('change', wait);");
    add(u"  prev.hidden = next.hidden = dots.hidden = false;");
    add(u"  root.tabIndex = 0;");
    add(u"  show(0);");
    add(u"})();");
    add(u"</script>");
    return lines.join(u"\r\n"_s);
}

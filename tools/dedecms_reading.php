<?php
// Prints how DedeCMS's own template parser reads a template: run it with the folder of a DedeCMS
// install (or of its sources) and the template text on standard input or in a file:
//
//   php tools/dedecms_reading.php /path/to/dedecms [FILE]
//
// It loads only the parser (include/dedetag.class.php) from that folder, reads the text's {dede:}
// tags, then the [field:] tags of each block's body as a row template is read, and prints one
// line: each tag as name(attribute=value, ...), a block's [field:] tags after it in { }, and a
// [field:] block's inner text in [ ]. Attributes come in the parser's order, "tagname" left out.
// The rows of Vellumark's tests that say "measured with DedeCMS's parser" were made with it.
if ($argc < 2) {
    fwrite(STDERR, "usage: php dedecms_reading.php DEDECMS_FOLDER [FILE]\n");
    exit(2);
}
$dede = rtrim($argv[1], '/');
$text = $argc > 2 ? file_get_contents($argv[2]) : stream_get_contents(STDIN);
define('DEDEINC', $dede . '/include');
define('DEDE_ENVIRONMENT', 'development');
// The parser keeps each text it reads in a cache folder of its own: a temporary one.
$cache = sys_get_temp_dir() . '/dedecms-reading-' . getmypid();
@mkdir($cache . '/tplcache', 0777, true);
define('DEDEDATA', $cache);
$GLOBALS['cfg_tplcache'] = 'N';
require $dede . '/include/dedetag.class.php';

function tagsOf($text, $field)
{
    $parser = new DedeTagParse();
    if ($field) {
        $parser->SetNameSpace('field', '[', ']');
    }
    ob_start();
    $parser->LoadSource($text);
    $said = trim(ob_get_clean());
    $tags = is_array($parser->CTags) ? $parser->CTags : array();
    return array($tags, $said);
}

function shown($tag)
{
    $attributes = array();
    foreach ($tag->CAttribute->Items as $name => $value) {
        if ($name !== 'tagname') {
            $attributes[] = $name . '=' . $value;
        }
    }
    return $tag->TagName . '(' . implode(', ', $attributes) . ')';
}

function reading($text)
{
    list($tags, $said) = tagsOf($text, false);
    $out = array();
    foreach ($tags as $tag) {
        $line = shown($tag);
        if (strpos($tag->InnerText, '[field:') !== false) {
            list($fields, $fieldSaid) = tagsOf($tag->InnerText, true);
            $inner = array();
            foreach ($fields as $field) {
                $inner[] = shown($field) . ($field->InnerText === '' ? '' : '[' . $field->InnerText . ']');
            }
            if ($fieldSaid !== '') {
                $inner[] = 'stops';
            }
            $line .= '{' . implode(' ', $inner) . '}';
        }
        $out[] = $line;
    }
    if ($said !== '') {
        $out[] = 'stops';
    }
    return implode(' ', $out);
}

echo reading($text), "\n";
foreach (glob($cache . '/tplcache/*') as $file) {
    unlink($file);
}
@rmdir($cache . '/tplcache');
@rmdir($cache);

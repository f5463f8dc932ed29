// The one script that the formula engine loads: MathJax with TeX input, SVG output and the
// lite DOM adaptor, so it needs no browser. It defines globalThis.typesetTex.
import {mathjax} from 'mathjax-full/js/mathjax.js';
import {TeX} from 'mathjax-full/js/input/tex.js';
import {SVG} from 'mathjax-full/js/output/svg.js';
import {liteAdaptor} from 'mathjax-full/js/adaptors/liteAdaptor.js';
import {RegisterHTMLHandler} from 'mathjax-full/js/handlers/html.js';
import {AllPackages} from 'mathjax-full/js/input/tex/AllPackages.js';

const adaptor = liteAdaptor();
RegisterHTMLHandler(adaptor);

// Errors are thrown to the caller, which shows the source instead; the packages that would
// draw an error box or a red undefined macro are left out.
const tex = new TeX({
    packages: AllPackages.filter((name) => name !== 'noerrors' && name !== 'noundefined'),
    formatError(jax, error) {
        throw error;
    },
});
// Paths inline in each picture: no shared glyph cache between formulas.
const svg = new SVG({fontCache: 'none'});
const document = mathjax.document('', {InputJax: tex, OutputJax: svg});
const xHeight = svg.font.params.x_height;

// Typesets `source` in display style at `em` pixels. Returns {svg, exHeight}: the SVG text
// (width, height and vertical-align in ex, a viewBox in thousandths of an em) and the ex-height
// as a fraction of the em; or {error} with the message of a source that does not parse.
globalThis.typesetTex = function (source, em) {
    try {
        const container = document.convert(source, {
            display: true,
            em: em,
            ex: em * xHeight,
            containerWidth: 80 * em * xHeight,
        });
        return {svg: adaptor.outerHTML(adaptor.firstChild(container)), exHeight: xHeight};
    } catch (error) {
        return {error: String(error && error.message ? error.message : error)};
    }
};

#!/usr/bin/env python3
"""How often the first proposals are right on the collection of real documents.

usage: bench/collection_accuracy.py [--scan build/tools/quillory-scan] [--sources
       bench/collection/sources.tsv] [--json OUT] [--compare EARLIER.json]
       COLLECTION_DIR   (or $QUILLORY_COLLECTION)

Runs quillory-scan (exactly the app's reading, OCR included) on every file the list names,
compares the proposed date, amount and vendor with the labels and prints the share right per
field and per kind of document. A label "-" is not counted. With --json the per-document
results are written too; --compare lists every field that an earlier run (its --json file)
had right and this one has wrong, and the exit status is 1 when there is one.
"""
import argparse, json, os, subprocess, sys, unicodedata
from collections import defaultdict

def key(text):
    text = unicodedata.normalize('NFKC', text).casefold()
    return ''.join(c for c in text if c.isalnum())

def vendor_right(label, proposed):
    a, b = key(label), key(proposed)
    return bool(a) and bool(b) and (a in b or (len(b) >= 4 and b in a))

def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser()
    parser.add_argument('collection', nargs='?', default=os.environ.get('QUILLORY_COLLECTION'))
    parser.add_argument('--scan', default=os.path.join(here, '..', 'build', 'tools', 'quillory-scan'))
    parser.add_argument('--sources', default=os.path.join(here, 'collection', 'sources.tsv'))
    parser.add_argument('--json')
    parser.add_argument('--compare')
    args = parser.parse_args()
    if not args.collection:
        parser.error('the collection folder is needed (argument or QUILLORY_COLLECTION)')
    with open(args.sources, encoding='utf-8') as f:
        header, *rows = [line.rstrip('\n').split('\t') for line in f if line.strip()]
    docs = [dict(zip(header, row)) for row in rows]
    paths = [os.path.join(args.collection, d['file']) for d in docs]
    out = subprocess.run([args.scan, '--jobs', '2', *paths], capture_output=True, text=True,
                         check=True).stdout.splitlines()
    records = {json.loads(line)['path']: json.loads(line) for line in out}
    right = defaultdict(lambda: [0, 0])
    results = []
    for doc, path in zip(docs, paths):
        rec = records.get(path, {})
        proposed = {'date': rec.get('proposed', {}).get('date', ''),
                    'amount': rec.get('proposed', {}).get('amount', ''),
                    'vendor': rec.get('proposed', {}).get('vendor', '')}
        result = {'file': doc['file'], 'kind': doc['kind'], 'state': rec.get('state', 'missing')}
        for field in ('date', 'amount', 'vendor'):
            label = doc[field]
            if label == '-':
                continue
            ok = vendor_right(label, proposed[field]) if field == 'vendor' else proposed[field] == label
            result[field] = [ok, proposed[field], label]
            for kind in (doc['kind'], 'all'):
                right[(kind, field)][0] += ok
                right[(kind, field)][1] += 1
        results.append(result)
    kinds = ['ja-text', 'scan', 'en-eu', 'all']
    print(f"{'kind':10} {'docs':>5} {'date':>14} {'amount':>14} {'vendor':>14}")
    for kind in kinds:
        n = sum(1 for d in docs if d['kind'] == kind or kind == 'all')
        cells = []
        for field in ('date', 'amount', 'vendor'):
            ok, total = right[(kind, field)]
            cells.append(f"{ok:>3}/{total:<3} {100 * ok / total:5.1f}%" if total else f"{'-':>14}")
        print(f"{kind:10} {n:>5} " + ' '.join(f"{c:>14}" for c in cells))
    if args.json:
        with open(args.json, 'w', encoding='utf-8') as f:
            json.dump(results, f, ensure_ascii=False, indent=1)
    if args.compare:
        with open(args.compare, encoding='utf-8') as f:
            earlier = {r['file']: r for r in json.load(f)}
        worse = 0
        for result in results:
            before = earlier.get(result['file'], {})
            for field in ('date', 'amount', 'vendor'):
                if field in result and before.get(field, [False])[0] and not result[field][0]:
                    worse += 1
                    print(f"worse: {result['file']} {field}: {before[field][1]!r} -> "
                          f"{result[field][1]!r} (label {result[field][2]!r})")
        print(f"fields right before and wrong now: {worse}")
        return 1 if worse else 0

if __name__ == '__main__':
    sys.exit(main())

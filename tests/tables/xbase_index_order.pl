# Prints the record numbers of a production index tag in the order Perl's XBase::Index walks it,
# one "<record number> <key bytes in hex>" per line: xbase_index_order.pl <file.mdx> <tag>
use strict;
use warnings;
use XBase::Index;

my ($file, $tag) = @ARGV;
my $index = XBase::Index->new($file, tag => $tag) or die XBase::Index->errstr;
$index->prepare_select;
while (my ($key, $record) = $index->fetch) {
    print $record, " ", unpack("H*", $key), "\n";
}
